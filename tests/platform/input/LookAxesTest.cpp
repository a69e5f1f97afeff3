/*
 * Follows look input from raw device state to the axes the game reads. PointerDrag turns mouse and
 * finger movement into one drag vector, VirtualAxes combines that drag with the pad's right stick,
 * and InputAxes offers the mouse motion both raw and smoothed. Tests build an InputState by hand,
 * update once per frame, and call its BeginFrame between frames, as state left by one frame
 * decides what the next one reports.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/input/InputAxes.h"
#include "platform/input/PointerDrag.h"
#include "platform/input/VirtualAxes.h"

namespace wf::test {
namespace {

InputState Moved(Vec2 motion) {
    InputState input;
    input.pointerMotion = motion;
    return input;
}

TEST(InputAxesTest, TheMouseAxesReadTheFramesMotionInUnitsOfTwentyPixels) {
    InputAxes axes;
    // 40 and -10 pixels over 20 give 2 and -0.5. The frame time plays no part in the raw reading.
    axes.Update(Moved({40.0f, -10.0f}), 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(axes.Raw(InputAxes::kMouseX), 2.0f);
    EXPECT_FLOAT_EQ(axes.Raw(InputAxes::kMouseY), -0.5f) << "+y is up, as the motion reads";
    EXPECT_EQ(axes.Raw("Joystick Look X"), 0.0f) << "the engine has no axis of that name";
    axes.Update(Moved({0.0f, 0.0f}), 1.0f / 60.0f);
    EXPECT_EQ(axes.Raw(InputAxes::kMouseX), 0.0f) << "each frame stands alone";
}

// The smoothed reading eases by time, not by frames: the same after 0.1 s of steady motion at
// 30 and at 120 frames a second, behind the raw one at first and caught up after a second.
TEST(InputAxesTest, TheSmoothedReadingLagsAlikeAtAnyFrameRateAndCatchesUp) {
    const auto after = [](int framesPerSecond, float seconds) {
        InputAxes axes;
        // Rounded, not truncated, since 0.1 s times 30 may come out slightly below 3 in floating
        // point.
        const int frames = static_cast<int>(std::lround(seconds * framesPerSecond));
        for (int i = 0; i < frames; ++i)
            axes.Update(Moved({20.0f, 0.0f}), 1.0f / static_cast<float>(framesPerSecond));
        return axes.Smoothed(InputAxes::kMouseX);
    };
    const float slow = after(30, 0.1f);
    EXPECT_NEAR(slow, after(120, 0.1f), 1e-4f);
    // A steady 20 pixels per frame makes the raw value 1, and the smoothed one nears it along 1 -
    // exp(-t / kSmoothingSeconds). Easing by a fixed share per frame would give different results
    // for 3 and for 12 frames.
    EXPECT_NEAR(slow, 1.0f - std::exp(-0.1f / InputAxes::kSmoothingSeconds), 1e-4f);
    EXPECT_NEAR(after(60, 1.0f), 1.0f, 1e-4f);
}

TEST(VirtualAxesTest, ThePadsRightStickFeedsTheLookAxesAndTheDragTheMouseAxes) {
    VirtualAxes axes;
    InputState input;
    input.pad.connected = true;
    input.pad.rightStick = {0.5f, -1.0f};
    // The drag is handed in separately from the input state and feeds the mouse axes in the same
    // 20-pixel units: 60 and 20 become 3 and 1.
    axes.BeginFrame(input, {60.0f, 20.0f});
    EXPECT_FLOAT_EQ(axes.Get(VirtualAxes::kLookX), 0.5f);
    EXPECT_FLOAT_EQ(axes.Get(VirtualAxes::kLookY), -1.0f);
    EXPECT_FLOAT_EQ(axes.Get(VirtualAxes::kMouseX), 3.0f);
    EXPECT_FLOAT_EQ(axes.Get(VirtualAxes::kMouseY), 1.0f);
    axes.Add(VirtualAxes::kLookX, 0.25f);
    EXPECT_FLOAT_EQ(axes.Get(VirtualAxes::kLookX), 0.75f) << "a look stick adds to the pad";
    EXPECT_EQ(axes.Get("Joystick Move X"), 0.0f);

    // The stick values are left at 0.5 and -1 on purpose: the connected flag alone must silence
    // them. The new frame also drops the 0.25 added above.
    input.pad.connected = false;
    axes.BeginFrame(input, {0.0f, 0.0f});
    EXPECT_EQ(axes.Get(VirtualAxes::kLookX), 0.0f) << "a pad that went away leaves no push";
    EXPECT_EQ(axes.Get(VirtualAxes::kMouseX), 0.0f);
}

/// The interface takes presses left of x = 100 (a column of buttons).
bool OnButtons(Vec2 point) {
    return point.x < 100.0f;
}

// A press at a given spot with given buttons, followed by one frame of movement.
struct MouseCase {
    const char* what;
    Vec2 pressAt;
    bool left;
    bool right;
    Vec2 expected;  ///< the second frame's drag, after 30 px right and 10 px up
};

TEST(PointerDragTest, OnlyDragsThatBeganOffTheInterfaceOrWithTheRightButtonCount) {
    const MouseCase cases[] = {
        {"left button pressed off the interface", {400, 300}, true, false, {30, 10}},
        {"left button pressed on a button", {50, 300}, true, false, {0, 0}},
        {"right button held over a button", {50, 300}, false, true, {30, 10}},
        {"no button held", {400, 300}, false, false, {0, 0}},
    };
    for (const MouseCase& c : cases) {
        PointerDrag drag;
        InputState input;
        input.pointer = c.pressAt;
        // The left button is both newly pressed and down, as on the first frame of a real press.
        // The right one needs only its held state.
        input.pointerDown = input.pointerPressed = c.left;
        input.pointerRightDown = c.right;
        // The first update settles whether the press began on the interface; the second relies on
        // that, so skipping this call would lose the drag.
        drag.Update(input, OnButtons);
        input.BeginFrame();
        input.pointerMotion = {30.0f, 10.0f};
        EXPECT_EQ(drag.Update(input, OnButtons), c.expected) << c.what;
    }
}

TEST(PointerDragTest, TheFrameTheButtonComesUpStillCountsAndNothingAfter) {
    PointerDrag drag;
    InputState input;
    input.pointer = {400, 300};
    input.pointerDown = input.pointerPressed = true;
    drag.Update(input, OnButtons);
    input.BeginFrame();
    input.pointerDown = false;
    input.pointerReleased = true;
    input.pointerMotion = {12.0f, 0.0f};
    // Movement that arrives together with the release still belongs to the drag, so the last 12
    // pixels are not lost.
    EXPECT_EQ(drag.Update(input, OnButtons), Vec2(12, 0));
    input.BeginFrame();
    input.pointerMotion = {12.0f, 0.0f};
    EXPECT_EQ(drag.Update(input, OnButtons), Vec2(0, 0)) << "the mouse moving freely again";
}

TEST(PointerDragTest, FingersThatTouchedDownOffTheInterfaceDragWithTheScreensYTurnedUp) {
    PointerDrag drag;
    InputState input;
    // Finger 1 lands off the buttons and finger 2 on them, at x = 50.
    input.touches = {{1, {400, 300}, TouchPhase::Began}, {2, {50, 300}, TouchPhase::Began}};
    // A finger has no earlier position on its first frame, so touching down moves nothing.
    EXPECT_EQ(drag.Update(input, OnButtons), Vec2(0, 0));
    input.BeginFrame();
    input.touches[0] = {1, {420, 280}, TouchPhase::Moved};
    input.touches[1] = {2, {90, 200}, TouchPhase::Moved};
    // Finger 1 goes from (400, 300) to (420, 280): 20 right and, with screen y growing downwards,
    // 20 up. Finger 2 moves further but began on a button, so it adds nothing.
    EXPECT_EQ(drag.Update(input, OnButtons), Vec2(20, 20))
        << "the finger on a button does not drag; up the screen is +y";
    input.BeginFrame();
    input.touches[0] = {1, {425, 280}, TouchPhase::Ended};
    EXPECT_EQ(drag.Update(input, OnButtons), Vec2(5, 0)) << "its last movement counts";
    input.BeginFrame();
    // The id returns as Moved without a Began. Were its old position still held, this would read
    // as a jump of 75 pixels.
    input.touches.push_back({1, {500, 280}, TouchPhase::Moved});
    EXPECT_EQ(drag.Update(input, OnButtons), Vec2(0, 0))
        << "a finger that was lifted is forgotten, even if its id comes back";
}

}  // namespace
}  // namespace wf::test
