/*
 * Checks that tweens on UI objects move the right widget fields over time, and that opacity set on
 * a panel without a rectangle reaches the rectangles below it. Both fixtures open a small scene
 * from JSON; the tests then start tweens or set an opacity, step time with Run and read the fields
 * back from the components. The panel tests also read what a visit of the UI tree reports, because
 * the opacity an object is drawn with depends on the rectangles above it as well as its own.
 * Setting the clock's time scale to 0 tells tweens on game time from those that ignore the scale.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/ui/FillImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTree.h"
#include "platform/ui/UiTweens.h"
#include "tests/support/EngineFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

class UiTweensTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Open({{"objects",
               {{{"name", "Widget"},
                 {"components",
                  {{{"type", "UiRect"}, {"anchoredPosition", {10, 20}}, {"opacity", 0.0}},
                   {{"type", "TextWidget"}, {"color", {1, 1, 1, 1}}},
                   {{"type", "FillImage"}, {"color", {0, 0, 0, 1}}}}}},
                {{"name", "Bare"}}}}});
    }
    // Gives no start value, so the tween sets out from what the widget holds. Linear ease over one
    // second makes the seconds run equal to the share of the way covered, which lets the tests
    // work out midway values by hand.
    void Animate(const char* object, TweenProperty property, const TweenValue& to) {
        TweenSpec spec;
        spec.target = &At(object);
        spec.property = std::move(property);
        spec.to = to;
        spec.duration = 1.0f;
        spec.ease = Ease::Linear;
        GetScene().Tweens().Start(std::move(spec));
    }
    // Dereferences the component without a check, so it needs the scene from SetUp with the
    // rectangle still on /Widget.
    UiRect& Rect() { return *At("/Widget").Get<UiRect>(); }
};

TEST_F(UiTweensTest, EachPropertyMovesItsOwnWidgetFromWhereItIs) {
    // Opacity is a single number and a position has two, so the trailing zeros here and in the
    // next call are filler. The four tweens share one target and must run side by side without
    // replacing each other.
    Animate("/Widget", UiTweens::Opacity(), {1, 0, 0, 0});
    Animate("/Widget", UiTweens::AnchoredPosition(), {110, -80, 0, 0});
    Animate("/Widget", UiTweens::TextColor(), {0, 0, 1, 0});
    Animate("/Widget", UiTweens::FillColor(), {1, 1, 0, 0.5f});
    Run(0.5f);
    // Half of the way is done: opacity 0 to 1 stands at 0.5, x from 10 to 110 at 60, and y from 20
    // to -80 at -30. The text's blue starts and ends at 1, so it must not move at all.
    EXPECT_NEAR(Rect().opacity, 0.5f, 1e-4f);
    EXPECT_NEAR(Rect().anchoredPosition.x, 60.0f, 1e-3f);
    EXPECT_NEAR(Rect().anchoredPosition.y, -30.0f, 1e-3f);
    const Color text = At("/Widget").Get<TextWidget>()->color;
    EXPECT_NEAR(text.r, 0.5f, 1e-4f);
    EXPECT_NEAR(text.b, 1.0f, 1e-4f);
    EXPECT_NEAR(text.a, 0.5f, 1e-4f);
    // Makes 1.1 s in all, past the one-second duration. A finished tween has to rest exactly on
    // its target, hence the exact comparisons that follow.
    Run(0.6f);
    EXPECT_EQ(At("/Widget").Get<FillImage>()->color, (Color{1, 1, 0, 0.5f}));
    EXPECT_EQ(Rect().anchoredPosition, Vec2(110, -80));
}

TEST_F(UiTweensTest, FadeToUsesGameTimeAndAnObjectWithoutTheWidgetIsLeftAlone) {
    UiTweens::FadeTo(Rect(), 1.0f, 1.0f);
    engine_->Clock().SetTimeScale(0.0f);
    // Twice the fade's duration passes with the clock stopped, so any progress at all would show
    // up as an opacity above 0.
    Run(2.0f);
    EXPECT_EQ(Rect().opacity, 0.0f);
    engine_->Clock().SetTimeScale(1.0f);
    Run(1.05f);
    EXPECT_EQ(Rect().opacity, 1.0f);
    Animate("/Bare", UiTweens::Opacity(), {1, 0, 0, 0});
    Animate("/Bare", UiTweens::TextColor(), {1, 0, 0, 0});
    // Two means that the finished fade has left the list and that tweens on an object without the
    // widget are still accepted. They have to run out their time like others, or they would stay
    // in the list.
    ASSERT_EQ(GetScene().Tweens().Count(), 2u);
    Run(1.1f);
    EXPECT_EQ(GetScene().Tweens().Count(), 0u) << "both ran to their end with nothing to move";
}

/// A panel object without a rectangle of its own: two rectangles under it, one holding a
/// half-faded rectangle of its own, and one hidden branch.
class PanelOpacityTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        const json rect = {{"type", "UiRect"}};
        const json faint = {{"type", "UiRect"}, {"opacity", 0.5}};
        // Panel and Group carry no components, so opacity has to pass through objects that have no
        // rectangle to store it. Hint sits under another rectangle, and Later is inactive from the
        // start.
        Open({{"objects",
               {{{"name", "Panel"},
                 {"children",
                  {{{"name", "Title"}, {"components", {rect}}},
                   {{"name", "Group"},
                    {"children",
                     {{{"name", "Body"},
                       {"components", {rect}},
                       {"children", {{{"name", "Hint"}, {"components", {faint}}}}}}}}},
                   {{"name", "Later"}, {"active", false}, {"components", {rect}}}}}}}}});
    }
    // Reads the value stored on the component, whereas Drawn gives the combined one. It also works
    // in a hidden branch, which Drawn leaves out.
    float Own(const char* path) { return At(path).Get<UiRect>()->opacity; }
    /// The opacity each shown rectangle is drawn with, by object name.
    std::map<std::string, float> Drawn() {
        // Keyed by bare object name, so two shown rectangles of the same name would overwrite each
        // other; names in this scene have to stay distinct.
        std::map<std::string, float> drawn;
        UiTree::Visit(GetScene(), UiLayout({1280, 720}),
                      [&drawn](const UiNode& n) { drawn[n.object.name] = n.opacity; });
        return drawn;
    }
};

TEST_F(PanelOpacityTest, SettingAPanelsOpacityReachesEveryWidgetUnderIt) {
    // The value lands on the first rectangle down each branch and goes no deeper. Hint is then
    // drawn at 0.4 * 0.5 = 0.2 while its own 0.5 stays as it was; writing 0.4 into it too would
    // lose that.
    UiTweens::SetOpacity(At("/Panel"), 0.4f);
    const auto drawn = Drawn();
    EXPECT_FLOAT_EQ(drawn.at("Title"), 0.4f);
    EXPECT_FLOAT_EQ(drawn.at("Body"), 0.4f);
    EXPECT_FLOAT_EQ(drawn.at("Hint"), 0.2f) << "its own half opacity is kept under the panel's";
    EXPECT_FLOAT_EQ(Own("/Panel/Group/Body/Hint"), 0.5f);
    EXPECT_FLOAT_EQ(Own("/Panel/Later"), 0.4f) << "a hidden branch shows at the panel's opacity";
}

TEST_F(PanelOpacityTest, APanelFadeOnTheRealClockRunsWhilePausedAndEndsOnItsTarget) {
    TweenSpec spec;
    spec.target = &At("/Panel");
    spec.property = UiTweens::Opacity();
    spec.to = TweenValue(0.0f);
    spec.duration = 1.0f;
    spec.ease = Ease::Linear;
    spec.ignoreTimeScale = true;
    GetScene().Tweens().Start(std::move(spec));
    engine_->Clock().SetTimeScale(0.0f);
    Run(0.5f);
    // Title has gone half of the way from 1 to 0. Hint keeps its own 0.5 under Body's 0.5, which
    // makes 0.25.
    EXPECT_NEAR(Drawn().at("Title"), 0.5f, 1e-3f);
    EXPECT_NEAR(Drawn().at("Hint"), 0.25f, 1e-3f);
    Run(0.6f);
    EXPECT_EQ(Own("/Panel/Title"), 0.0f);
    EXPECT_EQ(Own("/Panel/Group/Body"), 0.0f);
}

TEST_F(PanelOpacityTest, AnOvershootBelowZeroDrawsNothingEvenUnderAnotherOne) {
    // A fade out with an easing that dips past its end leaves rectangles a little below 0; two
    // such, one inside the other, must not multiply back into sight.
    UiTweens::SetOpacity(At("/Panel"), -0.2f);
    // Multiplied as they stand, -0.2 and -0.5 would give a visible 0.1, so each factor has to be
    // held at 0 before they are combined.
    At("/Panel/Group/Body/Hint").Get<UiRect>()->opacity = -0.5f;
    const auto drawn = Drawn();
    EXPECT_EQ(drawn.at("Hint"), 0.0f);
    EXPECT_EQ(At("/Panel/Group/Body/Hint").Get<UiRect>()->EffectiveOpacity(), 0.0f);
    UiTweens::SetOpacity(At("/Panel"), 1.3f);
    EXPECT_FLOAT_EQ(Drawn().at("Body"), 1.0f) << "and an overshoot above 1 draws at 1";
}

}  // namespace
}  // namespace wf::test
