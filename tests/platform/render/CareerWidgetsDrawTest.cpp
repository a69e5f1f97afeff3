/*
 * Loads small scenes from JSON, builds a render frame from them and checks the draw entries made
 * for sliders and effects. Nothing is drawn to the screen: the tests read the frame's ui and
 * effects lists, which is where components hand over their state.
 */
#include <gtest/gtest.h>

#include "platform/render/SceneRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Slider.h"
#include "platform/visual/EffectEmitter.h"
#include "tests/support/WindowFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

class CareerWidgetsDrawTest : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // Must come before Open, which needs to know the type name "Slider" when it reads the
        // scene.
        ComponentRegistry::Register<Slider>();
    }
    const RenderFrame& Build() { return renderer_.Build(*engine_, {1280, 720}, {}); }
    SceneRenderer renderer_;
};

TEST_F(CareerWidgetsDrawTest, ASliderIsDrawnFilledToItsValuesShareOfTheRange) {
    Open({{"objects",
           {{{"name", "Read-out"},
             {"components",
              {{{"type", "UiRect"}, {"size", {200, 20}}},
               {{"type", "Slider"},
                {"minValue", 10.0},
                {"maxValue", 50.0},
                {"value", 20.0},
                {"color", {1, 0, 0, 1}}}}}}}}});
    const RenderFrame& frame = Build();
    ASSERT_EQ(frame.ui.size(), 1u);
    EXPECT_EQ(frame.ui[0].kind, UiKind::FilledImage);
    // (20 - 10) / (50 - 10) = 0.25: the share is measured from minValue, not from zero.
    EXPECT_FLOAT_EQ(frame.ui[0].fill, 0.25f);
    EXPECT_EQ(frame.ui[0].color, Color::Red());
}

TEST_F(CareerWidgetsDrawTest, ImpactsAreHandedOverFacingTheirForwardAndFiresRising) {
    Open({{"objects",
           {{{"name", "Hit"},
             {"rotation", {0, 90, 0}},
             {"components", {{{"type", "EffectEmitter"}, {"kind", 3}, {"burstSeconds", 1.0}}}}},
            {{"name", "Fire"},
             {"rotation", {0, 90, 0}},
             {"components", {{{"type", "EffectEmitter"}, {"kind", 0}}}}}}}});
    // The impact is a burst and needs Play before it shows up in the frame; the fire is drawn
    // without it.
    At("/Hit").Get<EffectEmitter>()->Play();
    const RenderFrame& frame = Build();
    ASSERT_EQ(frame.effects.size(), 2u);
    const EffectDraw& hit = frame.effects[0];
    const EffectDraw& fire = frame.effects[1];
    EXPECT_NEAR(hit.facing.x, 1.0f, 1e-4f) << "turned a quarter about y, forward is +x";
    // The fire has the same quarter turn as the impact, yet it still faces up.
    EXPECT_NEAR(fire.facing.y, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace wf::test
