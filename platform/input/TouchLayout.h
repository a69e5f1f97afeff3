#pragma once

#include <optional>

#include "platform/core/Math.h"
#include "platform/ui/UiLayout.h"

namespace wf {

/// Where the on-screen driving controls sit, in window pixels (top-left origin). They are sized
/// in millimetres of the display, as fingers are, so they stay usable on a small phone and in
/// portrait: the steering control at the bottom left, the pedals at the bottom right, shrunk
/// together where the window is too narrow, but never below kSmallestMm across.
class TouchLayout {
  public:
    /// What steers: left and right buttons, a wheel, a stick (which also drives, so no pedals),
    /// or nothing on screen (tilt).
    enum class Steering { kButtons, kWheel, kStick, kTilt };

    /// Used when the display does not tell its dots per inch.
    static constexpr float kFallbackDpi = 160.0f;
    /// No control is narrower or shorter than this, millimetres.
    static constexpr float kSmallestMm = 9.0f;

    /// A control that is not shown has an empty box (zero size).
    struct Boxes {
        UiBox steerLeft;
        UiBox steerRight;
        UiBox wheel;
        UiBox stick;
        UiBox gas;
        UiBox brake;
    };

    /// Window pixels per millimetre at `dpi`; 0, negative or non-finite dpi uses kFallbackDpi.
    static float PixelsPerMm(float dpi);
    /// The boxes for a `window` of that many pixels. `keepClear` is a box the pedals stay left
    /// of (the career's fire button at the bottom right), when it is shown.
    static Boxes For(Vec2 window, float dpi, Steering steering,
                     const std::optional<UiBox>& keepClear = std::nullopt);
};

}  // namespace wf
