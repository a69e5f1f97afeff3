#include <gtest/gtest.h>

#include "platform/ui/FillImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTweens.h"
#include "tests/support/EngineFixture.h"

namespace wf::test {
namespace {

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
    void Animate(const char* object, TweenProperty property, const TweenValue& to) {
        TweenSpec spec;
        spec.target = &At(object);
        spec.property = std::move(property);
        spec.to = to;
        spec.duration = 1.0f;
        spec.ease = Ease::Linear;
        GetScene().Tweens().Start(std::move(spec));
    }
    UiRect& Rect() { return *At("/Widget").Get<UiRect>(); }
};

TEST_F(UiTweensTest, EachPropertyMovesItsOwnWidgetFromWhereItIs) {
    Animate("/Widget", UiTweens::Opacity(), {1, 0, 0, 0});
    Animate("/Widget", UiTweens::AnchoredPosition(), {110, -80, 0, 0});
    Animate("/Widget", UiTweens::TextColor(), {0, 0, 1, 0});
    Animate("/Widget", UiTweens::FillColor(), {1, 1, 0, 0.5f});
    Run(0.5f);
    EXPECT_NEAR(Rect().opacity, 0.5f, 1e-4f);
    EXPECT_NEAR(Rect().anchoredPosition.x, 60.0f, 1e-3f);
    EXPECT_NEAR(Rect().anchoredPosition.y, -30.0f, 1e-3f);
    const Color text = At("/Widget").Get<TextWidget>()->color;
    EXPECT_NEAR(text.r, 0.5f, 1e-4f);
    EXPECT_NEAR(text.b, 1.0f, 1e-4f);
    EXPECT_NEAR(text.a, 0.5f, 1e-4f);
    Run(0.6f);
    EXPECT_EQ(At("/Widget").Get<FillImage>()->color, (Color{1, 1, 0, 0.5f}));
    EXPECT_EQ(Rect().anchoredPosition, Vec2(110, -80));
}

TEST_F(UiTweensTest, FadeToUsesGameTimeAndAnObjectWithoutTheWidgetIsLeftAlone) {
    UiTweens::FadeTo(Rect(), 1.0f, 1.0f);
    engine_->Clock().SetTimeScale(0.0f);
    Run(2.0f);
    EXPECT_EQ(Rect().opacity, 0.0f);
    engine_->Clock().SetTimeScale(1.0f);
    Run(1.05f);
    EXPECT_EQ(Rect().opacity, 1.0f);
    Animate("/Bare", UiTweens::Opacity(), {1, 0, 0, 0});
    Animate("/Bare", UiTweens::TextColor(), {1, 0, 0, 0});
    ASSERT_EQ(GetScene().Tweens().Count(), 2u);
    Run(1.1f);
    EXPECT_EQ(GetScene().Tweens().Count(), 0u) << "both ran to their end with nothing to move";
}

}  // namespace
}  // namespace wf::test
