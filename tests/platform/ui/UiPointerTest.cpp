/*
 * Plays mouse, touch, keyboard and pad input into a UiPointer and checks which button is pressed
 * and which has the focus. A test opens a scene of buttons, then calls Frame, which edits the
 * shared input state and runs one Update on it; Click and Stroke are two such frames, press and
 * release. Input and pointer both live on between frames, so a press, a held stick or a focus from
 * one frame affects the next. Presses are read back through the scene's counter, the focus through
 * FocusedName.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/UiPointer.h"
#include "tests/support/WindowFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

// The reference window, at scale 1: the button positions and sizes below are also window pixels.
const UiLayout kLayout({1280, 720});

class UiPointerTest : public WindowFixture {
  protected:
    /// Buttons A at (200, 100) and B at (640, 360), each 100 x 50, plus what `extra` adds on top.
    // By value: a caller's {cover} must make a one-object list, which a reference would bind to
    // the object itself.
    void OpenMenu(json extra = json::array()) {  // NOLINT(performance-unnecessary-value-param)
        json objects = {CounterObject(),
                        {{"name", "Menu"},
                         {"components", {FullScreen()}},
                         {"children",
                          {ButtonObject("A", {200, 100}, {100, 50}),
                           ButtonObject("B", {640, 360}, {100, 50})}}}};
        // Appended after the menu, so these objects are drawn over it and get the first chance at
        // a press.
        for (const json& o : extra) objects.push_back(o);
        Open({{"objects", objects}});
    }
    // The change edits the input left by the previous frame, so a test sets just what differs. The
    // menus flag is passed anew with each call and is off by default: a test that stays in menus
    // must repeat it.
    void Frame(const std::function<void(InputState&)>& change, bool menus = false) {
        NextFrame(input_, change);
        pointer_.Update(GetScene(), input_, kLayout, menus);
    }
    // The press and the release fall in separate frames, which lets the two positions differ.
    void Click(Vec2 down, Vec2 up) {
        Frame([&](InputState& in) {
            in.pointer = down;
            in.pointerDown = in.pointerPressed = true;
        });
        Frame([&](InputState& in) {
            in.pointer = up;
            in.pointerDown = false;
            in.pointerReleased = true;
        });
    }
    void Stroke(wf::Key key, bool menus = false) {
        Frame(
            [&](InputState& in) {
                in.down[static_cast<std::size_t>(key)] = in.pressed[static_cast<std::size_t>(key)] =
                    true;
            },
            menus);
        Frame([&](InputState& in) { in.down[static_cast<std::size_t>(key)] = false; }, menus);
    }
    // Returns an empty name when nothing has the focus, so a test can compare without a null
    // check.
    std::string FocusedName() const {
        const Button* b = pointer_.Focused();
        return b ? b->Owner().name : "";
    }

    InputState input_;
    UiPointer pointer_;
};

TEST_F(UiPointerTest, AClickPressesTheButtonItBeganAndEndedOn) {
    struct Case {
        const char* what;
        Vec2 down;
        Vec2 up;
        int presses;
    };
    // B spans (590, 335) to (690, 385), and the second case presses and releases exactly on
    // opposite corners: the bounds are inclusive. The press and the release must land on the same
    // button, though not on the same point.
    const Case cases[] = {
        {"down and up inside", {640, 360}, {660, 370}, 1},
        {"on the edge counts", {590, 335}, {690, 385}, 1},
        {"dragged off before letting go", {640, 360}, {640, 500}, 0},
        {"began elsewhere", {640, 500}, {640, 360}, 0},
        {"began on one button, ended on the other", {200, 100}, {640, 360}, 0},
    };
    for (const Case& c : cases) {
        // Opening the scene afresh restarts the press count, so one case's presses don't carry
        // into the next.
        OpenMenu();
        Click(c.down, c.up);
        EXPECT_EQ(Presses(), c.presses) << c.what;
    }
}

TEST_F(UiPointerTest, ADownAndUpWithinOneFrameIsAClick) {
    OpenMenu();
    Frame([](InputState& in) {
        in.pointer = {640, 360};
        // The pointer is never seen held down here; the pressed and released flags alone have to
        // make the click.
        in.pointerPressed = in.pointerReleased = true;
    });
    EXPECT_EQ(Presses(), 1);
}

TEST_F(UiPointerTest, WhatIsDrawnOnTopTakesThePress) {
    struct Case {
        const char* what;
        json cover;
        int presses;
    };
    const json backdrop = {{"name", "Backdrop"}, {"components", {FullScreen(), Image(0.5f)}}};
    json clear = backdrop;
    clear["components"][1] = Image(0.0f);
    json faded = backdrop;
    // The image keeps its own alpha of 0.5; it is the opacity on the first component that makes it
    // too faint to take a press.
    faded["components"][0]["opacity"] = 0.005;
    json textOnly = {{"name", "Caption"},
                     {"components", {FullScreen(), {{"type", "TextWidget"}, {"text", "hello"}}}}};
    json hidden = backdrop;
    hidden["active"] = false;
    const Case cases[] = {
        {"a dialog's backdrop keeps the button beneath from the press", backdrop, 0},
        {"an image with a clear colour takes nothing", clear, 1},
        {"an image too faint to see takes nothing", faded, 1},
        {"text alone takes nothing", textOnly, 1},
        {"a hidden backdrop takes nothing", hidden, 1},
    };
    for (const Case& c : cases) {
        OpenMenu({c.cover});
        Click({640, 360}, {640, 360});
        EXPECT_EQ(Presses(), c.presses) << c.what;
    }
}

TEST_F(UiPointerTest, OnlyShownInteractableButtonsPress) {
    Open({{"objects", {CounterObject(), ButtonObject("Off", {640, 360}, {100, 50}, false), [] {
                           json o = ButtonObject("Hidden", {200, 100}, {100, 50});
                           o["active"] = false;
                           return o;
                       }()}}});
    Click({640, 360}, {640, 360});
    Click({200, 100}, {200, 100});
    EXPECT_EQ(Presses(), 0);
    // The lookup itself passes over a button that is not interactable, even at its exact centre.
    EXPECT_EQ(UiPointer::ButtonAt(GetScene(), kLayout, {640, 360}), nullptr);
}

TEST_F(UiPointerTest, TouchesTapButtonsAndTheirMouseEchoDoesNotPressTwice) {
    OpenMenu();
    // SDL moves the mouse with the first finger: the same frames carry both.
    Frame([](InputState& in) {
        in.touches.push_back({7, {640, 360}, TouchPhase::Began});
        in.pointer = {640, 360};
        in.pointerDown = in.pointerPressed = true;
    });
    // Finger and mouse let go on B in the same frame, and the two releases must add up to one
    // press.
    Frame([](InputState& in) {
        in.touches[0].phase = TouchPhase::Ended;
        in.pointerDown = false;
        in.pointerReleased = true;
    });
    EXPECT_EQ(Presses(), 1);
    // A second finger taps A while the first rests elsewhere.
    Frame([](InputState& in) { in.touches.push_back({8, {1000, 600}, TouchPhase::Began}); });
    Frame([](InputState& in) { in.touches.push_back({9, {200, 100}, TouchPhase::Began}); });
    // Finger 7 has left the list by now, so index 1 is finger 9, the one on A. Finger 8 stays down
    // at index 0 and must not block the tap.
    Frame([](InputState& in) { in.touches[1].phase = TouchPhase::Ended; });
    EXPECT_EQ(Presses(), 2);
    // A tap shorter than a frame arrives already ended.
    Frame([](InputState& in) { in.touches.push_back({10, {200, 100}, TouchPhase::Ended}); });
    EXPECT_EQ(Presses(), 3);
}

TEST_F(UiPointerTest, TabWalksTheFocusAndEnterPressesIt) {
    OpenMenu();
    // Stroke leaves the menus flag off here, so this test shows Tab and Enter at work outside
    // menus too.
    Stroke(Key::Enter);
    EXPECT_EQ(Presses(), 0) << "nothing has the focus yet";
    Stroke(Key::Tab);
    EXPECT_EQ(FocusedName(), "A");
    Stroke(Key::Tab);
    EXPECT_EQ(FocusedName(), "B");
    Stroke(Key::Tab);
    EXPECT_EQ(FocusedName(), "A") << "wraps round";
    Stroke(Key::Enter);
    EXPECT_EQ(Presses(), 1);
}

TEST_F(UiPointerTest, ArrowsMoveTheFocusOnlyInMenus) {
    OpenMenu();
    Stroke(Key::Tab);
    Stroke(Key::Down);
    EXPECT_EQ(FocusedName(), "A") << "while driving the arrows are the car's";
    // The same key with the menus flag on now steps the focus from A to B.
    Stroke(Key::Down, true);
    EXPECT_EQ(FocusedName(), "B");
    Stroke(Key::Up, true);
    EXPECT_EQ(FocusedName(), "A");
}

TEST_F(UiPointerTest, EnteringMenusFocusesTheButtonNearestTheCentreAndLeavingDropsIt) {
    OpenMenu();
    // No key is pressed: turning the menus flag on is enough. B lies exactly on the window's
    // centre, (640, 360).
    Frame([](InputState&) {}, true);
    EXPECT_EQ(FocusedName(), "B");
    Frame([](InputState& in) { in.pad.pressed[static_cast<std::size_t>(PadButton::A)] = true; },
          true);
    EXPECT_EQ(Presses(), 1) << "the pad's A presses the focused button";
    // Turning the flag off drops the focus in that same update, so a later Enter has no button to
    // press.
    Frame([](InputState&) {}, false);
    EXPECT_EQ(FocusedName(), "");
}

TEST_F(UiPointerTest, ThePadStickMovesTheFocusOncePerPush) {
    OpenMenu();
    Frame([](InputState&) {}, true);
    ASSERT_EQ(FocusedName(), "B");
    // The stick is held for five updates and counts as one push. It has to return to rest before
    // another push can move the focus.
    for (int i = 0; i < 5; ++i) Frame([](InputState& in) { in.pad.leftStick = {0, -1}; }, true);
    EXPECT_EQ(FocusedName(), "A") << "held down: one step";
    Frame([](InputState& in) { in.pad.leftStick = {0, 0}; }, true);
    // The same direction as before, this time from A: with two buttons the second push wraps round
    // to B.
    Frame([](InputState& in) { in.pad.leftStick = {0, -1}; }, true);
    EXPECT_EQ(FocusedName(), "B");
}

TEST_F(UiPointerTest, CoveredButtonsTakeNoFocus) {
    // The backdrop covers A and B, while Ok is its child and is drawn above it. That leaves one
    // button to walk, so Tab comes back to Ok every time.
    OpenMenu({{{"name", "Dialog"},
               {"components", {FullScreen(), Image(0.6f)}},
               {"children", {ButtonObject("Ok", {640, 600}, {100, 50})}}}});
    for (int i = 0; i < 3; ++i) {
        Stroke(Key::Tab);
        EXPECT_EQ(FocusedName(), "Ok");
    }
}

TEST_F(UiPointerTest, InMenusAFocusThatAPageCoversOrHidesMovesToWhatIsOnTop) {
    OpenMenu({{{"name", "Dialog"},
               {"active", false},
               {"components", {FullScreen(), Image(0.9f)}},
               {"children", {ButtonObject("Ok", {640, 600}, {100, 50})}}}});
    Frame([](InputState&) {}, true);
    ASSERT_EQ(FocusedName(), "B");
    // The change is made between updates and the next frame brings no input, so Update has to
    // check again whether the focused button can still be reached.
    At("/Dialog").SetActive(true);
    Frame([](InputState&) {}, true);
    EXPECT_EQ(FocusedName(), "Ok") << "not left on B under the dialog";
    At("/Dialog").SetActive(false);
    Frame([](InputState&) {}, true);
    EXPECT_EQ(FocusedName(), "B") << "the hidden Ok hands it back";
}

TEST_F(UiPointerTest, AButtonOffTheWindowTakesNoFocus) {
    // Nearer the centre than A, but above the window (a menu button before it slides in).
    Open({{"objects",
           {CounterObject(),
            {{"name", "Menu"},
             {"components", {FullScreen()}},
             {"children",
              {ButtonObject("A", {200, 100}, {100, 50}),
               ButtonObject("Above", {640, -60}, {100, 50})}}}}}});
    // Above is 420 px from the centre and A about 511, so distance alone would pick Above. Its box
    // runs from y = -85 to -35, wholly outside the window, which rules it out.
    Frame([](InputState&) {}, true);
    EXPECT_EQ(FocusedName(), "A");
    Stroke(Key::Tab, true);
    // With one button left to walk, Tab wraps from A back to A.
    EXPECT_EQ(FocusedName(), "A");
}

TEST_F(UiPointerTest, AButtonThatCannotBePressedIgnoresEveryInputAndTheFocusSkipsIt) {
    // The locked button sits at the centre, where entering menus looks first.
    Open({{"objects",
           {CounterObject(),
            {{"name", "Menu"},
             {"components", {FullScreen()}},
             {"children",
              {ButtonObject("A", {200, 100}, {100, 50}),
               ButtonObject("Locked", {640, 360}, {100, 50}, false),
               ButtonObject("C", {1000, 600}, {100, 50})}}}}}});
    Click({640, 360}, {640, 360});
    // A touch that arrives already ended is a full tap on an ordinary button, so this would count
    // as a press if the button were not locked.
    Frame([](InputState& in) { in.touches.push_back({3, {640, 360}, TouchPhase::Ended}); });
    Frame([](InputState&) {});
    EXPECT_EQ(Presses(), 0) << "neither the mouse nor a touch presses it";
    Frame([](InputState&) {}, true);
    EXPECT_NE(FocusedName(), "Locked") << "entering menus";
    EXPECT_NE(FocusedName(), "");
    // C is nearer the centre than A, about 433 px against 511, but the checks below accept either
    // one as the start and work from whichever it was.
    const std::string first = FocusedName();
    Stroke(Key::Tab, true);
    EXPECT_EQ(FocusedName(), first == "A" ? "C" : "A") << "Tab steps over it";
    Stroke(Key::Down, true);
    EXPECT_EQ(FocusedName(), first) << "so do the arrows";
    // Each push is followed by a frame at rest so that it counts as new. Two pushes over two
    // buttons end where they began; a stop on Locked would leave the focus elsewhere.
    for (int i = 0; i < 2; ++i) {
        Frame([](InputState& in) { in.pad.leftStick = {1, 0}; }, true);
        Frame([](InputState& in) { in.pad.leftStick = {0, 0}; }, true);
    }
    EXPECT_EQ(FocusedName(), first) << "and the pad's stick, two pushes round two buttons";
    // Locked while it has the focus: Enter and the pad's A do nothing.
    Button& focused = *pointer_.Focused();
    focused.interactable = false;
    // No update has run since the change: Focused checks the button at the time of the call, so a
    // caller is not handed one that was locked a moment ago.
    EXPECT_EQ(pointer_.Focused(), nullptr);
    // The Enter press and the move of the focus fall in the same update. The press must go neither
    // to the locked button nor to the one that takes over the focus.
    Frame([](InputState& in) { in.pressed[static_cast<std::size_t>(Key::Enter)] = true; }, true);
    EXPECT_EQ(Presses(), 0);
    EXPECT_NE(FocusedName(), first) << "the focus moves on to a button that can be pressed";
}

}  // namespace
}  // namespace wf::test
