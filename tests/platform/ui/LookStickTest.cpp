/*
 * Feeds a look stick hand-built touch and mouse input and checks the axes it pushes, where its
 * knob goes and when it refuses a press. The fixture opens a small scene with on-screen controls
 * switched on and runs one engine frame. The push tests then go through Apply, carrying one
 * InputState from frame to frame so that a press and its later moves belong to the same finger.
 */
#include <gtest/gtest.h>

#include "platform/input/VirtualAxes.h"
#include "platform/ui/LookStick.h"
#include "platform/ui/UiRect.h"
#include "tests/support/WindowFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

// At 1280 x 720 one reference pixel is one window pixel, so touch positions compare directly with
// the rectangles below.
const UiLayout kLayout({1280, 720});

/// A look stick of 200 px, centred at (1000, 500), whose knob shows the push.
class LookStickTest : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        ComponentRegistry::Register<LookStick>();
        Service<ScreenSettings>().mobileControls = true;
        Open({{"objects",
               {{{"name", "Pad"},
                 {"components", {{{"type", "LookStick"}, {"base", "Base"}, {"knob", "Base/Knob"}}}},
                 {"children",
                  {{{"name", "Base"},
                    {"components", {Rect({0, 0}, {1000, 500}, {200, 200}), Image()}},
                    {"children",
                     {{{"name", "Knob"},
                       {"components", {Rect({0.5f, 0.5f}, {0, 0}, {60, 60}), Image()}}}}}}}}}}}});
        engine_->Frame(1.0f / 60.0f);
    }
    LookStick& Stick() { return *At("/Pad").Get<LookStick>(); }
    /// One frame of input: the layer begins it, then the stick adds its push.
    void Apply(const InputState& input) {
        Service<VirtualAxes>().BeginFrame(input, Vec2{0.0f});
        Stick().Apply(input, kLayout);
    }
    float Look(std::string_view axis) { return Service<VirtualAxes>().Get(axis); }
};

TEST_F(LookStickTest, AFingerThatPressedOnItPushesTheLookAxesUpTheScreenPositive) {
    InputState input;
    input.touches = {{7, {1000, 500}, TouchPhase::Began}};
    Apply(input);
    EXPECT_EQ(Look(VirtualAxes::kLookX), 0.0f);
    input.BeginFrame();
    // 40 px right and 70 px up over a 100 px reach gives (0.4, 0.7). Window y grows downwards, so
    // the axis flips the sign while the knob keeps it, at -70.
    input.touches[0] = {7, {1040, 430}, TouchPhase::Moved};
    Apply(input);
    EXPECT_FLOAT_EQ(Look(VirtualAxes::kLookX), 0.4f);
    EXPECT_FLOAT_EQ(Look(VirtualAxes::kLookY), 0.7f) << "70 px up of a 100 px reach";
    EXPECT_EQ(At("/Pad/Base/Knob").Get<UiRect>()->anchoredPosition, Vec2(40, -70));
    input.BeginFrame();
    input.touches[0] = {7, {1400, 500}, TouchPhase::Moved};
    Apply(input);
    EXPECT_FLOAT_EQ(Look(VirtualAxes::kLookX), 1.0f) << "a push past the rim is a full push";
    input.BeginFrame();
    input.touches[0].phase = TouchPhase::Ended;
    input.BeginFrame();
    Apply(input);
    EXPECT_EQ(Look(VirtualAxes::kLookX), 0.0f) << "let go, it rests";
}

TEST_F(LookStickTest, AFingerThatPressedElsewhereDoesNotTakeIt) {
    InputState input;
    input.touches = {{3, {500, 500}, TouchPhase::Began}};
    Apply(input);
    input.BeginFrame();
    // This point is inside the base, yet nothing is pushed: what counts is where the finger
    // pressed, 500 px left of the centre.
    input.touches[0] = {3, {1050, 450}, TouchPhase::Moved};
    Apply(input);
    EXPECT_EQ(Look(VirtualAxes::kLookX), 0.0f);
    EXPECT_FALSE(Stick().Covers({500, 500}, kLayout));
    EXPECT_TRUE(Stick().Covers({1050, 450}, kLayout));
}

TEST_F(LookStickTest, WithoutOnScreenControlsItHidesAndPushesNothing) {
    Service<ScreenSettings>().mobileControls = false;
    InputState input;
    input.pointer = {1000, 500};
    input.pointerDown = input.pointerPressed = true;
    // No engine frame runs after the setting changes, so Apply itself has to hide the base.
    Apply(input);
    EXPECT_FALSE(At("/Pad/Base").ActiveSelf());
    EXPECT_FALSE(Stick().Covers({1000, 500}, kLayout)) << "a hidden stick takes no press";
    input.BeginFrame();
    // 80 px right would read 0.8 had the stick taken the press.
    input.pointer = {1080, 500};
    Apply(input);
    EXPECT_EQ(Look(VirtualAxes::kLookX), 0.0f);
}

TEST_F(LookStickTest, ALookStickWithoutABaseStopsTheLoad) {
    std::string error;
    EXPECT_FALSE(engine_->OpenDocument(
        "Fixture", {{"objects", {{{"name", "Pad"}, {"components", {{{"type", "LookStick"}}}}}}}},
        &error));
    EXPECT_NE(error.find("base is not set"), std::string::npos) << error;
}

}  // namespace
}  // namespace wf::test
