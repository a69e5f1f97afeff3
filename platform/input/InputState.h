#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace wf {

/// Keys the game reads, by position on the keyboard (W/A/S/D stay put on other layouts).
enum class Key {
    Up,
    Down,
    Left,
    Right,
    W,
    A,
    S,
    D,
    Space,
    Escape,
    Enter,
    Tab,
    F11,
    P,
    R,
    F,
    Q,
    E,
    F1,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    Count
};

enum class PadButton { A, B, X, Start, Count };

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    std::int64_t id = 0;
    /// Drawable pixels, top-left origin.
    Vec2 position{};
    TouchPhase phase = TouchPhase::Began;
};

/// The first connected game pad.
struct GamePadState {
    bool connected = false;
    /// -1..1 each; +x right, +y pushed away from the player. No dead zone is applied.
    Vec2 leftStick{};
    Vec2 rightStick{};
    /// 0..1.
    float leftTrigger = 0.0f;
    float rightTrigger = 0.0f;
    std::array<bool, static_cast<std::size_t>(PadButton::Count)> down{};
    /// Went down or up during this frame.
    std::array<bool, static_cast<std::size_t>(PadButton::Count)> pressed{};
    std::array<bool, static_cast<std::size_t>(PadButton::Count)> released{};
};

/// Everything the player did, as the window backend saw it. Window::Poll fills it once per
/// frame; the per-frame fields (pressed, released, wheel, ended touches) cover that frame only.
struct InputState {
    static constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

    std::array<bool, kKeyCount> down{};
    /// Went down or up during this frame; key repeat does not count.
    std::array<bool, kKeyCount> pressed{};
    std::array<bool, kKeyCount> released{};

    /// Drawable pixels, top-left origin. The left button is the pointer's button; touches
    /// also move the pointer, so menus work by touch.
    Vec2 pointer{};
    bool pointerDown = false;
    bool pointerPressed = false;
    bool pointerReleased = false;
    /// The right mouse button; touches never press it.
    bool pointerRightDown = false;
    /// How far the mouse moved during this frame, in drawable pixels; +x right, +y up. Also
    /// counted while the cursor is locked, when `pointer` stays put.
    Vec2 pointerMotion{};
    /// Wheel steps this frame; positive is away from the player.
    float wheel = 0.0f;

    /// Fingers down this frame, plus those lifted during it (phase Ended).
    std::vector<Touch> touches;

    GamePadState pad;

    /// Gravity along the device's x and y axes in units of g, each -1..1. hasTilt turns true
    /// once an accelerometer has reported; desktops never have one.
    Vec2 tilt{};
    bool hasTilt = false;

    /// The window was closed; stays set.
    bool quitRequested = false;

    bool Down(Key key) const { return down[Index(key)]; }
    bool Pressed(Key key) const { return pressed[Index(key)]; }
    bool Released(Key key) const { return released[Index(key)]; }
    /// Either Shift key, either Control key.
    bool ShiftDown() const { return Down(Key::LeftShift) || Down(Key::RightShift); }
    bool ControlDown() const { return Down(Key::LeftControl) || Down(Key::RightControl); }

    /// Clears what covers one frame only; held keys, buttons and fingers stay.
    void BeginFrame() {
        pressed.fill(false);
        released.fill(false);
        pointerPressed = false;
        pointerReleased = false;
        pointerMotion = {};
        wheel = 0.0f;
        pad.pressed.fill(false);
        pad.released.fill(false);
        std::erase_if(touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
        for (Touch& t : touches) t.phase = TouchPhase::Stationary;
    }

  private:
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
};

}  // namespace wf
