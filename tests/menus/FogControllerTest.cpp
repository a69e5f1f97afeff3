/*
 * Tests the path of a scene's fog from the fields of a FogController, through the shared SceneFog
 * service, to the fog and clear colour of a RenderFrame. The controller writes its fields into the
 * service on its first frame and again when SetFog is called, so most tests open a scene, run one
 * frame and read the service. The renderer test leaves the controller out and writes the service
 * directly. A mode such as -1 or 3 is refused while the document loads, before a frame runs.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/GameSetup.h"
#include "menus/FogController.h"
#include "platform/render/SceneRenderer.h"
#include "tests/support/WindowFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

// Takes the fields by value so that the type can be added to them, and wraps them in a scene whose
// single object is reached at "/Fog".
json FogObject(json fields) {
    fields["type"] = "FogController";
    return {{"objects", {{{"name", "Fog"}, {"components", {fields}}}}}};
}

// The game's own catalogue, which knows the fog controller.
class FogControllerTest : public WindowFixture {
  protected:
    void Prepare(Engine& engine) override { PrepareEngine(engine); }
};

TEST_F(FogControllerTest, FirstRunPutsTheScenesValuesInForce) {
    struct Case {
        int mode;
        SceneFogMode expected;
    };
    for (const Case& c : {Case{0, SceneFogMode::Linear}, Case{1, SceneFogMode::Exponential},
                          Case{2, SceneFogMode::ExponentialSquared}}) {
        // Each case opens a new scene, which the engine starts without the last one's fog.
        Open(FogObject({{"isFogActive", true},
                        {"fogColor", {0.7, 0.6, 0.5, 1.0}},
                        {"fogMode", c.mode},
                        {"fogStartDistance", 40},
                        {"fogEndDistance", 160}}));
        EXPECT_FALSE(Service<SceneFog>().enabled) << "nothing happens before the first run";
        Run(1.0f / 60.0f);
        const SceneFog& fog = Service<SceneFog>();
        EXPECT_TRUE(fog.enabled);
        EXPECT_EQ(fog.color, (Color{0.7f, 0.6f, 0.5f, 1.0f}));
        EXPECT_EQ(fog.mode, c.expected) << "fogMode " << c.mode;
        EXPECT_FLOAT_EQ(fog.startDistance, 40.0f);
        EXPECT_FLOAT_EQ(fog.endDistance, 160.0f);
    }
}

TEST_F(FogControllerTest, AnInactiveControllerTurnsOffFogTheSceneHad) {
    Open(FogObject({{"isFogActive", false}, {"fogEndDistance", 90}}));
    // Switched on after the load and before the first frame, so the disabled state below has to
    // come from the controller's run and not from the state a new scene starts with.
    Service<SceneFog>().enabled = true;
    Run(1.0f / 60.0f);
    EXPECT_FALSE(Service<SceneFog>().enabled);
    EXPECT_FLOAT_EQ(Service<SceneFog>().endDistance, 90.0f) << "the other values are still written";
}

TEST_F(FogControllerTest, SetFogByNameAppliesChangedValues) {
    Open(FogObject({{"isFogActive", true}}));
    Run(1.0f / 60.0f);
    auto& controller = *At("/Fog").Get<FogController>();
    controller.fogEndDistance = 55.0f;
    controller.isFogActive = false;
    // No frame runs between the field changes and the checks, so the new values must reach the
    // service within this call.
    ASSERT_TRUE(controller.Call("SetFog"));
    EXPECT_FALSE(Service<SceneFog>().enabled);
    EXPECT_FLOAT_EQ(Service<SceneFog>().endDistance, 55.0f);
}

TEST_F(FogControllerTest, AnUnknownModeStopsTheLoadNamingTheField) {
    for (int mode : {-1, 3}) {
        std::string error;
        // Opened through the engine directly because a refused load is the expected result and its
        // error text has to be read.
        EXPECT_FALSE(engine_->OpenDocument("Fixture", FogObject({{"fogMode", mode}}), &error));
        EXPECT_NE(error.find("/Fog"), std::string::npos) << error;
        EXPECT_NE(error.find("fogMode " + std::to_string(mode)), std::string::npos) << error;
    }
}

TEST_F(FogControllerTest, TheShippedArenaFogIsOnAndStartsWithinTheArenasReach) {
    std::ifstream in(std::string(WF_ASSETS_DIR) + "/scenes/GamePlay.environment.json");
    Open(json::parse(in));
    Run(1.0f / 60.0f);
    const SceneFog& fog = Service<SceneFog>();
    EXPECT_TRUE(fog.enabled);
    EXPECT_LT(fog.startDistance, fog.endDistance);
    // The arena is 120 m across: fog that starts beyond its diagonal would never be seen.
    EXPECT_LT(fog.startDistance, 170.0f);
}

TEST_F(FogControllerTest, TheRendererDrawsTheScenesFogAndClearsToItsColour) {
    Open({{"objects", json::array()}});
    SceneRenderer renderer;
    const Vec2 window{1280, 720};
    SceneFog& fog = Service<SceneFog>();
    fog.enabled = true;
    // The alpha of 0.3 differs from the 1.0 expected in the clear colour, which shows that the
    // renderer takes the fog's colour but makes it opaque.
    fog.color = {0.7f, 0.6f, 0.5f, 0.3f};
    fog.startDistance = 40.0f;
    fog.endDistance = 160.0f;
    struct Case {
        SceneFogMode mode;
        FogMode drawn;
        float remainingAtEnd;  // exp(-density * end) or its square form; ignored for linear
    };
    const Case cases[] = {{SceneFogMode::Linear, FogMode::Linear, 0},
                          {SceneFogMode::Exponential, FogMode::Exponential, 0.05f},
                          {SceneFogMode::ExponentialSquared, FogMode::ExponentialSquared, 0.05f}};
    for (const Case& c : cases) {
        fog.mode = c.mode;
        const RenderFrame& frame = renderer.Build(*engine_, window, {});
        EXPECT_TRUE(frame.fog.enabled);
        EXPECT_EQ(frame.fog.mode, c.drawn);
        EXPECT_FLOAT_EQ(frame.fog.start, 40.0f);
        EXPECT_FLOAT_EQ(frame.fog.end, 160.0f);
        // The density is derived from the end distance so that 5% of an object's own colour
        // remains there. With exp(-d * 160) = 0.05, d * 160 is about 3.0 and d about 0.0187; the
        // squared form needs d * 160 of about 1.73, so d is about 0.0108.
        if (c.mode == SceneFogMode::Exponential) {
            EXPECT_NEAR(std::exp(-frame.fog.density * 160.0f), c.remainingAtEnd, 1e-4f);
        }
        if (c.mode == SceneFogMode::ExponentialSquared) {
            EXPECT_NEAR(std::exp(-std::pow(frame.fog.density * 160.0f, 2.0f)), c.remainingAtEnd,
                        1e-4f);
        }
        EXPECT_EQ(frame.clearColor, (Color{0.7f, 0.6f, 0.5f, 1.0f}))
            << "the sky fades into the fog, opaque";
    }
    fog.enabled = false;
    const RenderFrame& clear = renderer.Build(*engine_, window, {});
    EXPECT_FALSE(clear.fog.enabled);
    EXPECT_NE(clear.clearColor, (Color{0.7f, 0.6f, 0.5f, 1.0f})) << "no fog: the sky's own colour";
}

}  // namespace
}  // namespace wf::test
