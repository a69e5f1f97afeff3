/*
 * Opens real SDL windows and checks how they start, fail and turn SDL events into an InputState.
 * The input tests push made-up events onto SDL's queue, call Frame to let Window::Poll take them
 * in, and then read input_. One Frame stands for one game frame, so held state carries over to the
 * next while presses, releases, motion and wheel last for a single call. SDL's queue, its hints
 * and the environment belong to the whole process, so tests that change hints or variables put
 * them back. Tests that need a window or device the machine can't provide are skipped.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <optional>

#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "tests/platform/render/RenderTestSupport.h"

namespace wf {
namespace {

// Sets an environment variable for one scope, putting the old value back after.
class ScopedEnv {
  public:
    // The old value is copied before the change, because setenv may invalidate the pointer getenv
    // returned. A null value removes the variable.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value != nullptr ? setenv(name, value, 1) : unsetenv(name);
    }
    // An empty optional means the variable did not exist, which differs from existing with an
    // empty value, so it is removed again instead of being set to nothing.
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    // A copy would restore the variable a second time, and too early.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    // Only the pointer is kept, so the name must outlive this object; the callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// SDL copies the event, so passing a local is fine. It returns 1 when the event was queued, 0 when
// a filter dropped it and a negative number on error. The assertion leaves only this helper, not
// the calling test.
void Push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// Only the scancode names the key; the keycode stays zero, so translation has to go by the key's
// physical place.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not in pixels.
SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

class WindowInput : public testing::Test {
  protected:
    // Skipping or failing here keeps the test body from running, so the tests can use window_
    // without checking it.
    void SetUp() override {
        std::string why;
        window_ = test::OpenHiddenWindow(320, 180, &why);
        if (!window_) GTEST_SKIP() << "no display: " << why;
        ASSERT_TRUE(window_->Poll(input_));  // let the window's own start-up events pass
    }
    // Returns false once the window has been asked to close.
    bool Frame() { return window_->Poll(input_); }

    std::unique_ptr<Window> window_;
    // Lives across frames, since Poll needs the previous state to tell a held key or finger from a
    // new one.
    InputState input_;
};

TEST(Window, OpensHiddenAtTheRequestedSizeAndKeepsTime) {
    WF_OPEN_WINDOW_OR_SKIP(window, 320, 180);
    EXPECT_EQ(window->Size(), Vec2(320, 180));
    EXPECT_FALSE(window->VideoDriver().empty());
    const double before = window->Seconds();
    SDL_Delay(20);
    // Asks for 15 of the 20 milliseconds, leaving room for coarse timers.
    EXPECT_GT(window->Seconds(), before + 0.015);
    EXPECT_LT(before, 10.0) << "counts from Open";
    window->Present();
}

TEST(Window, KeepsTheScreenAwakeEvenWhereTheEnvironmentAllowsTheScreenSaver) {
    // With this hint SDL does not turn the screen saver off by itself when video starts, so the
    // check holds only if the window code does it. The hint must be set before the window opens,
    // and the destructor resets it even when the test leaves early by skipping.
    struct AllowScreenSaver {
        AllowScreenSaver() { SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1"); }
        ~AllowScreenSaver() { SDL_ResetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER); }
    } allow;
    WF_OPEN_WINDOW_OR_SKIP(window, 64, 64);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
}

TEST(Window, RefusesABadSize) {
    test::LogCapture log;
    WindowOptions options;
    options.width = 0;
    std::string error;
    EXPECT_EQ(Window::Open(options, &error), nullptr);
    EXPECT_NE(error.find("size"), std::string::npos);
    // The error goes both to the caller's string and to the log, and to the log only once.
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(Window, ADriverWithoutOpenGlFailsWithOneClearMessage) {
    // SDL reads this variable when its video part starts, so it has to be set before Open and stay
    // set for both calls.
    ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    test::LogCapture log;
    std::string error;
    WindowOptions options;
    options.hidden = true;
    EXPECT_EQ(Window::Open(options, &error), nullptr);
    EXPECT_NE(error.find("OpenGL"), std::string::npos) << error;
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(Window::Open(options, nullptr), nullptr) << "no error pointer is fine too";
}

TEST(Window, WithoutADisplayItFallsBackToTheOffscreenDriverAndStillDraws) {
    // With both display variables gone and no driver forced, neither a desktop session nor the
    // caller's settings can decide which driver is used. They are declared before the window, so
    // it is destroyed before they are restored.
    ScopedEnv noX("DISPLAY", nullptr);
    ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
    ScopedEnv noDriver("SDL_VIDEODRIVER", nullptr);
    test::LogCapture log;
    std::string why;
    auto window = test::OpenHiddenWindow(64, 48, &why);
    if (!window) GTEST_SKIP() << "no offscreen GL on this machine: " << why;
    EXPECT_EQ(window->VideoDriver(), "offscreen");
    EXPECT_EQ(log.CountWith({"offscreen"}), 1) << "the log says which driver is used";

    Renderer renderer(*window);
    ASSERT_TRUE(renderer.Ready()) << renderer.Error();
    RenderFrame frame;
    frame.clearColor = {0, 0, 1, 1};
    renderer.Draw(frame);
    const std::string path = test::TempPng("offscreen");
    ASSERT_TRUE(renderer.SaveScreenshot(path));
    const test::Image image = test::LoadPng(path);
    // Removed before the assertions, so that a failing one does not leave the file behind.
    test::RemoveUnlessKept(path);
    // Stops here if the image did not load at the right size, before a pixel is read from it.
    ASSERT_EQ(image.width, 64);
    EXPECT_EQ(image.At(10, 10), (std::array<int, 3>{0, 0, 255}));
}

TEST_F(WindowInput, KeysAreDownUntilReleasedAndPressedForOneFrame) {
    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W));
    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(input_.Down(Key::W));
    EXPECT_TRUE(input_.Pressed(Key::W));
    EXPECT_TRUE(input_.Pressed(Key::Space));
    EXPECT_FALSE(input_.Down(Key::S));

    // The repeat arrives as another key-down event; it must keep the key down without counting as
    // a new press.
    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, KMOD_NONE, 1));  // key repeat
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(input_.Down(Key::W));
    EXPECT_FALSE(input_.Pressed(Key::W));

    Push(KeyEvent(SDL_KEYUP, SDL_SCANCODE_W));
    ASSERT_TRUE(Frame());
    EXPECT_FALSE(input_.Down(Key::W));
    EXPECT_TRUE(input_.Released(Key::W));
    EXPECT_TRUE(input_.Down(Key::Space));
    // A frame with no events is enough to clear the release.
    ASSERT_TRUE(Frame());
    EXPECT_FALSE(input_.Released(Key::W));
}

TEST_F(WindowInput, EveryGameKeyIsTranslated) {
    // Return and the keypad's Enter both lead to Key::Enter; the other entries are one to one.
    const std::pair<SDL_Scancode, Key> table[] = {
        {SDL_SCANCODE_UP, Key::Up},
        {SDL_SCANCODE_DOWN, Key::Down},
        {SDL_SCANCODE_LEFT, Key::Left},
        {SDL_SCANCODE_RIGHT, Key::Right},
        {SDL_SCANCODE_W, Key::W},
        {SDL_SCANCODE_A, Key::A},
        {SDL_SCANCODE_S, Key::S},
        {SDL_SCANCODE_D, Key::D},
        {SDL_SCANCODE_SPACE, Key::Space},
        {SDL_SCANCODE_ESCAPE, Key::Escape},
        {SDL_SCANCODE_RETURN, Key::Enter},
        {SDL_SCANCODE_KP_ENTER, Key::Enter},
        {SDL_SCANCODE_TAB, Key::Tab},
        {SDL_SCANCODE_P, Key::P},
        {SDL_SCANCODE_R, Key::R},
        {SDL_SCANCODE_F, Key::F},
        {SDL_SCANCODE_Q, Key::Q},
        {SDL_SCANCODE_E, Key::E},
        {SDL_SCANCODE_F1, Key::F1},
        {SDL_SCANCODE_LSHIFT, Key::LeftShift},
        {SDL_SCANCODE_RSHIFT, Key::RightShift},
        {SDL_SCANCODE_LCTRL, Key::LeftControl},
        {SDL_SCANCODE_RCTRL, Key::RightControl},
    };
    // Each key is let go in a frame of its own before the next goes down. Without that, Key::Enter
    // would still be held from Return when the keypad's Enter is tried, and might not count as
    // newly pressed.
    for (const auto& [code, key] : table) {
        Push(KeyEvent(SDL_KEYDOWN, code));
        ASSERT_TRUE(Frame());
        EXPECT_TRUE(input_.Pressed(key)) << SDL_GetScancodeName(code);
        Push(KeyEvent(SDL_KEYUP, code));
        ASSERT_TRUE(Frame());
        EXPECT_TRUE(input_.Released(key)) << SDL_GetScancodeName(code);
    }
    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_Z));  // not a game key
    ASSERT_TRUE(Frame());
    // Looks at the whole array, so an unknown key can't land on some other key's entry unnoticed.
    for (bool pressed : input_.pressed) EXPECT_FALSE(pressed);
}

TEST_F(WindowInput, AltEnterIsForTheWindowNotTheMenu) {
    // Enter with Alt held is kept out of the input state, while F11 below still shows up as a
    // pressed key.
    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT));
    ASSERT_TRUE(Frame());
    EXPECT_FALSE(input_.Pressed(Key::Enter));
    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F11));
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(input_.Pressed(Key::F11));
    EXPECT_TRUE(Frame()) << "toggling fullscreen twice leaves the window open";
}

TEST_F(WindowInput, LosingFocusLetsGoOfHeldKeys) {
    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_UP));
    ASSERT_TRUE(Frame());
    // The key-up event may go to another window once focus is lost, which would leave the key held
    // forever. The loss therefore counts as a release, and Released reports it as usual.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    ASSERT_TRUE(Frame());
    EXPECT_FALSE(input_.Down(Key::Up));
    EXPECT_TRUE(input_.Released(Key::Up));
}

TEST_F(WindowInput, MouseMotionAddsUpOverAFrameWithYUpAndTouchesDoNotCount) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.xrel = 3;
    move.motion.yrel = 4;
    Push(move);
    Push(move);
    // SDL also turns touches into mouse events marked with this id. Counting this one would give
    // (9, -12); the two real moves of (3, 4) add up to (6, 8), with y flipped because SDL's y
    // grows downwards.
    SDL_Event touch = move;
    touch.motion.which = SDL_TOUCH_MOUSEID;
    Push(touch);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(input_.pointerMotion, Vec2(6, -8));
    ASSERT_TRUE(Frame());
    EXPECT_EQ(input_.pointerMotion, Vec2(0, 0)) << "motion covers one frame";
}

TEST_F(WindowInput, PointerFollowsTheMouseAndTheLeftButton) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 100;
    move.motion.y = 50;
    Push(move);
    SDL_Event right{};
    right.type = SDL_MOUSEBUTTONDOWN;
    right.button.button = SDL_BUTTON_RIGHT;
    right.button.state = SDL_PRESSED;
    right.button.x = 100;
    right.button.y = 50;
    Push(right);
    ASSERT_TRUE(Frame());
    // Unlike pointerMotion, the position keeps SDL's downward y.
    EXPECT_EQ(input_.pointer, Vec2(100, 50));  // hidden test windows have one pixel per point
    EXPECT_FALSE(input_.pointerDown) << "only the left button is the pointer's";
    EXPECT_TRUE(input_.pointerRightDown);

    SDL_Event left = right;
    left.button.button = SDL_BUTTON_LEFT;
    // No motion event goes with this press, so the pointer must take its new place from the button
    // event.
    left.button.x = 120;
    Push(left);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // The whole-number wheel field stays zero, so the 2.0 read below can only come from the
    // precise one.
    wheel.wheel.preciseY = 2.0f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Push(wheel);
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(input_.pointerDown);
    EXPECT_TRUE(input_.pointerPressed);
    EXPECT_EQ(input_.pointer, Vec2(120, 50));
    EXPECT_FLOAT_EQ(input_.wheel, 2.0f);

    left.type = SDL_MOUSEBUTTONUP;
    left.button.state = SDL_RELEASED;
    Push(left);
    ASSERT_TRUE(Frame());
    EXPECT_FALSE(input_.pointerDown);
    EXPECT_FALSE(input_.pointerPressed);
    EXPECT_TRUE(input_.pointerReleased);
    EXPECT_EQ(input_.wheel, 0.0f);
}

TEST_F(WindowInput, TouchesGoThroughTheirPhasesInPixels) {
    Push(FingerEvent(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    ASSERT_TRUE(Frame());
    ASSERT_EQ(input_.touches.size(), 1u);
    EXPECT_EQ(input_.touches[0].id, 7);
    EXPECT_EQ(input_.touches[0].phase, TouchPhase::Began);
    // 0.5 of 320 and 0.25 of 180.
    EXPECT_EQ(input_.touches[0].position, Vec2(160, 45));

    // A finger that sends nothing is still on the glass, so it stays in the list as Stationary.
    ASSERT_TRUE(Frame());
    EXPECT_EQ(input_.touches[0].phase, TouchPhase::Stationary);
    Push(FingerEvent(SDL_FINGERMOTION, 7, 0.75f, 0.5f));
    Push(FingerEvent(SDL_FINGERMOTION, 8, 0.1f, 0.1f));  // never seen going down: ignored
    ASSERT_TRUE(Frame());
    ASSERT_EQ(input_.touches.size(), 1u);
    EXPECT_EQ(input_.touches[0].phase, TouchPhase::Moved);
    EXPECT_EQ(input_.touches[0].position, Vec2(240, 90));

    Push(FingerEvent(SDL_FINGERUP, 7, 0.75f, 0.5f));
    ASSERT_TRUE(Frame());
    ASSERT_EQ(input_.touches.size(), 1u);
    // The lifted finger stays listed for one frame, so that the game sees the end, and is gone
    // after the next.
    EXPECT_EQ(input_.touches[0].phase, TouchPhase::Ended);
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(input_.touches.empty());
}

TEST_F(WindowInput, TiltComesFromTheAccelerometerInUnitsOfG) {
    EXPECT_FALSE(input_.hasTilt) << "desktop machines have none";
    SDL_Event sensor{};
    sensor.type = SDL_SENSORUPDATE;
    // Half of standard gravity reads as 0.5; the -3 on the other axis is cut to -1.
    sensor.sensor.data[0] = SDL_STANDARD_GRAVITY * 0.5f;
    sensor.sensor.data[1] = -SDL_STANDARD_GRAVITY * 3.0f;
    Push(sensor);
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(input_.hasTilt);
    EXPECT_NEAR(input_.tilt.x, 0.5f, 1e-5f);
    EXPECT_NEAR(input_.tilt.y, -1.0f, 1e-5f) << "clamped";
}

TEST_F(WindowInput, AGamePadIsOpenedWhenItArrivesAndRead) {
    // A software pad, so the test needs no hardware. SDL announces it with an event, which the
    // next Frame takes in.
    const int device = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device < 0) GTEST_SKIP() << "no virtual game pads: " << SDL_GetError();
    // a hidden test window never has focus, and SDL drops pad input for unfocused games
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(input_.pad.connected);
    // The test needs its own handle to move the sticks. SDL counts the opens of a device, so
    // closing this one leaves the window's handle valid.
    SDL_Joystick* stick = SDL_JoystickOpen(device);
    ASSERT_NE(stick, nullptr);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    // SDL's stick y is negative when pushed away, and the input state flips it to +1.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed away
    // a raw trigger runs from -32768 at rest to 32767, so its middle is 0
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    // The values set above reach the input state only when SDL updates its joysticks during this
    // Poll.
    ASSERT_TRUE(Frame());
    EXPECT_NEAR(input_.pad.leftStick.x, 1.0f, 1e-3f);
    EXPECT_NEAR(input_.pad.leftStick.y, 1.0f, 1e-3f);
    EXPECT_NEAR(input_.pad.rightTrigger, 0.5f, 0.02f);
    EXPECT_TRUE(input_.pad.pressed[static_cast<std::size_t>(PadButton::A)]);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(input_.pad.released[static_cast<std::size_t>(PadButton::A)]);

    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(device);
    ASSERT_TRUE(Frame());
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
    EXPECT_FALSE(input_.pad.connected);
    // The stick was still fully pushed when the pad went away, so its last value must not linger.
    EXPECT_EQ(input_.pad.leftStick, Vec2(0, 0));
}

TEST_F(WindowInput, ClosingEndsTheLoop) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(Frame());
    EXPECT_TRUE(input_.quitRequested);
    // Nothing new was pushed; the window remembers that it was closed.
    EXPECT_FALSE(Frame()) << "stays closed";
}

}  // namespace
}  // namespace wf
