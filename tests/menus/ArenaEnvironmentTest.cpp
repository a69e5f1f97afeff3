/*
 * Checks how an arena gets its fog, light and ground colour from a theme, and when it keeps the
 * look written in its scene. The career flag and the saved "Mode" text are set first, then the
 * arena is opened and run for one frame, and the results are read from the SceneFog and SceneLight
 * services and the ground's MeshHolder. Expected theme values come from ArenaLook::Find, so the
 * tests check that a look is applied and not what its colours are. The last tests add a default
 * look, for when no saved theme applies.
 */
#include <gtest/gtest.h>

#include "menus/ArenaEnvironment.h"
#include "menus/ArenaLook.h"
#include "platform/render/SceneRenderer.h"
#include "platform/store/MemoryStore.h"
#include "platform/visual/EffectEmitter.h"
#include "platform/visual/SceneFog.h"
#include "platform/visual/SceneLight.h"
#include "state/CustomGameManager.h"
#include "tests/career/CareerMenuFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

// These colours are written into the scene and compared again afterwards. They can tell the
// scene's look from a theme's only as long as no theme uses the same ones.
const Color kSceneGround{0.1f, 0.2f, 0.3f, 1.0f};
const Color kSceneFog{0.6f, 0.6f, 0.6f, 1.0f};

class ArenaEnvironmentTest : public CareerMenuFixture {
  protected:
    static json Ground(const std::string& name) {
        return {{"name", name},
                {"components",
                 {{{"type", "MeshHolder"},
                   {"color", {kSceneGround.r, kSceneGround.g, kSceneGround.b, 1.0}}}}}};
    }
    void OpenArena() {
        // The fog reference "." means the arena object itself, which carries the FogController.
        // Wall is a child like Floor and Ramp but is left out of the ground list, so it shows
        // whether unlisted objects are spared.
        Open({{"objects",
               {{{"name", "Arena"},
                 {"components",
                  {{{"type", "FogController"},
                    {"isFogActive", true},
                    {"fogColor", {kSceneFog.r, kSceneFog.g, kSceneFog.b, 1.0}},
                    {"fogMode", 0},
                    {"fogStartDistance", 10},
                    {"fogEndDistance", 400}},
                   {{"type", "ArenaEnvironment"}, {"fog", "."}, {"ground", {"Floor", "Ramp"}}}}},
                 {"children", {Ground("Floor"), Ground("Ramp"), Ground("Wall")}}}}}});
        engine_->Frame(1.0f / 60.0f);
    }
    Color GroundColor(const std::string& name) {
        return At("/Arena/" + name).Get<MeshHolder>()->color;
    }
    // The scene sets no light of its own, so its look includes the light of a default SceneLight.
    void ExpectSceneLook() {
        const SceneFog& fog = Service<SceneFog>();
        EXPECT_EQ(fog.color, kSceneFog);
        EXPECT_FLOAT_EQ(fog.endDistance, 400.0f);
        EXPECT_EQ(Service<SceneLight>().color, SceneLight{}.color);
        EXPECT_EQ(GroundColor("Floor"), kSceneGround);
    }
};

TEST_F(ArenaEnvironmentTest, ACareerLevelWearsTheSavedThemesFogLightAndGround) {
    for (const char* mode : {"SandStorm", "Frozen", "MUD"}) {
        CustomGameManager::Instance().career = true;
        // Saved before the arena opens, because the theme is taken up while the scene opens and
        // runs its first frame.
        Store().SetText("Mode", mode);
        OpenArena();
        const ArenaLook* look = ArenaLook::Find(mode);
        ASSERT_NE(look, nullptr) << mode;
        const SceneFog& fog = Service<SceneFog>();
        EXPECT_TRUE(fog.enabled);
        EXPECT_EQ(fog.color, look->fogColor) << mode;
        EXPECT_EQ(fog.mode, look->fogMode) << mode;
        EXPECT_FLOAT_EQ(fog.startDistance, look->fogStartDistance) << mode;
        EXPECT_FLOAT_EQ(fog.endDistance, look->fogEndDistance) << mode;
        EXPECT_EQ(Service<SceneLight>().color, look->lightColor) << mode;
        EXPECT_FLOAT_EQ(Service<SceneLight>().ambient, look->ambient) << mode;
        EXPECT_EQ(GroundColor("Floor"), look->groundColor) << mode;
        EXPECT_EQ(GroundColor("Ramp"), look->groundColor) << mode;
        EXPECT_EQ(GroundColor("Wall"), kSceneGround) << "only the listed ground is dressed";
        // The scene's own fog controller keeps the theme if it is asked to set the fog again.
        ASSERT_TRUE(At("/Arena").Get<FogController>()->Call("SetFog"));
        // Had the theme reached the fog service but not the controller, setting the fog again
        // would bring back kSceneFog.
        EXPECT_EQ(Service<SceneFog>().color, look->fogColor) << mode;
    }
}

TEST_F(ArenaEnvironmentTest, TheThreeThemesLookDifferent) {
    const ArenaLook* sand = ArenaLook::Find("SandStorm");
    const ArenaLook* snow = ArenaLook::Find("Frozen");
    const ArenaLook* mud = ArenaLook::Find("MUD");
    // Stops the test before a missing look is dereferenced.
    ASSERT_TRUE(sand && snow && mud);
    EXPECT_NE(sand->groundColor, snow->groundColor);
    EXPECT_NE(snow->groundColor, mud->groundColor);
    EXPECT_NE(sand->fogColor, mud->fogColor);
    EXPECT_EQ(ArenaLook::Find("frozen"), nullptr) << "the saved text is compared exactly";
    EXPECT_EQ(ArenaLook::Find("Mud"), nullptr);
}

TEST_F(ArenaEnvironmentTest, ABattleKeepsTheScenesLookWhateverTheTheme) {
    CustomGameManager::Instance().career = false;
    // A theme is saved on purpose: outside a career it must have no effect.
    Store().SetText("Mode", "MUD");
    OpenArena();
    ExpectSceneLook();
}

TEST_F(ArenaEnvironmentTest, ACareerWithNoOrAnUnknownThemeKeepsTheScenesLook) {
    struct Case {
        bool saved;
        const char* mode;
        bool logged;
    };
    // Having no saved theme is normal and is not logged; an unknown name is. "mud" counts as
    // unknown because the case of the letters matters.
    for (const Case c :
         {Case{false, "", false}, Case{true, "Volcano", true}, Case{true, "mud", true}}) {
        // A fresh store for each case, so that the first one really finds no "Mode" and no text
        // carries over to the next.
        engine_->Services().Install<SavedStore>(std::make_unique<MemoryStore>());
        log_->Clear();
        CustomGameManager::Instance().career = true;
        if (c.saved) Store().SetText("Mode", c.mode);
        OpenArena();
        ExpectSceneLook();
        EXPECT_EQ(Logged("is none of SandStorm, Frozen, MUD"), c.logged) << c.mode;
    }
}

TEST_F(ArenaEnvironmentTest, TheRendererLightsTheFrameWithTheThemesLight) {
    SceneRenderer renderer;
    // Taken as a copy before any arena is open, since the same renderer builds another frame
    // below.
    const LightSettings daylight = renderer.Build(*engine_, Vec2{1280, 720}, {}).light;
    CustomGameManager::Instance().career = true;
    Store().SetText("Mode", "MUD");
    OpenArena();
    const RenderFrame& frame = renderer.Build(*engine_, Vec2{1280, 720}, {});
    EXPECT_EQ(frame.light.color, ArenaLook::Find("MUD")->lightColor);
    EXPECT_FLOAT_EQ(frame.light.ambient, ArenaLook::Find("MUD")->ambient);
    EXPECT_EQ(daylight.color, LightSettings{}.color) << "plain daylight is the renderer's own";
    EXPECT_FLOAT_EQ(daylight.ambient, LightSettings{}.ambient);
}

TEST_F(ArenaEnvironmentTest, TheNextSceneStartsInPlainDaylightAgain) {
    CustomGameManager::Instance().career = true;
    Store().SetText("Mode", "Frozen");
    OpenArena();
    // Makes sure the theme's light was on; otherwise the checks after the next scene opens would
    // prove nothing.
    ASSERT_NE(Service<SceneLight>().color, SceneLight{}.color);
    Open({{"objects", json::array()}});
    EXPECT_EQ(Service<SceneLight>().color, SceneLight{}.color);
    EXPECT_FLOAT_EQ(Service<SceneLight>().ambient, SceneLight{}.ambient);
}

// The arena as the shipped level scene dresses it: a default look, and weather in the air.
class DefaultLookTest : public ArenaEnvironmentTest {
  protected:
    void OpenDressedArena(const std::string& defaultMode) {
        // The scene's own fog is off here, so fog that is enabled afterwards must come from the
        // look.
        Open({{"objects",
               {{{"name", "Arena"},
                 {"components",
                  {{{"type", "FogController"}, {"isFogActive", false}},
                   {{"type", "ArenaEnvironment"},
                    {"fog", "."},
                    {"ground", {"Floor"}},
                    {"weather", "Weather"},
                    {"defaultMode", defaultMode}}}},
                 {"children",
                  {Ground("Floor"),
                   {{"name", "Weather"},
                    {"components", {{{"type", "EffectEmitter"}, {"kind", 0}}}}}}}}}}});
        engine_->Frame(1.0f / 60.0f);
    }
    // Compares sky, ground pattern and weather as well as the colours, so a look that is applied
    // in part fails.
    void ExpectLook(const char* mode) {
        const ArenaLook* look = ArenaLook::Find(mode);
        ASSERT_NE(look, nullptr);
        EXPECT_TRUE(Service<SceneFog>().enabled) << mode;
        EXPECT_EQ(Service<SceneFog>().color, look->fogColor) << mode;
        EXPECT_EQ(Service<SceneLight>().sky, look->skyColor) << mode;
        const MeshHolder* floor = At("/Arena/Floor").Get<MeshHolder>();
        EXPECT_EQ(floor->color, look->groundColor) << mode;
        EXPECT_EQ(floor->pattern, look->groundPattern) << mode;
        EXPECT_EQ(At("/Arena/Weather").Get<EffectEmitter>()->kind, look->weather) << mode;
    }
};

TEST_F(DefaultLookTest, ABattleWearsTheDefaultLookAndACareerTheSavedOne) {
    struct Case {
        bool career;
        const char* saved;
        const char* worn;
    };
    // A battle ignores the saved "MUD" and wears the default. A career wears its saved theme, but
    // falls back to the default when nothing is saved or when the name, such as "Volcano", is
    // unknown.
    for (const Case c :
         {Case{false, "MUD", "SandStorm"}, Case{true, "MUD", "MUD"}, Case{true, "Frozen", "Frozen"},
          Case{true, "", "SandStorm"}, Case{true, "Volcano", "SandStorm"}}) {
        engine_->Services().Install<SavedStore>(std::make_unique<MemoryStore>());
        CustomGameManager::Instance().career = c.career;
        // Looks at the first character: an empty text means that nothing is written to the store,
        // not that an empty theme is saved.
        if (*c.saved) Store().SetText("Mode", c.saved);
        OpenDressedArena("SandStorm");
        ExpectLook(c.worn);
    }
}

TEST_F(DefaultLookTest, ADefaultLookNoThemeNamesStopsTheLoad) {
    std::string error;
    // Opens the document directly, because here a failed load is the expected result and its error
    // text is needed. "Sandstorm" differs from the real name by one small letter.
    EXPECT_FALSE(engine_->OpenDocument(
        "Fixture",
        {{"objects",
          {{{"name", "Arena"},
            {"components", {{{"type", "ArenaEnvironment"}, {"defaultMode", "Sandstorm"}}}}}}}},
        &error));
    // Unlike an unknown saved theme, which falls back, a wrong default is an error in the scene
    // itself; the message must quote it and list the valid names.
    EXPECT_NE(error.find("defaultMode \"Sandstorm\" is none of SandStorm, Frozen, MUD"),
              std::string::npos)
        << error;
}

}  // namespace
}  // namespace wf::test
