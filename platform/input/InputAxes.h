#pragma once

#include <string_view>

#include "platform/core/Math.h"
#include "platform/input/InputState.h"

namespace wf {

/// The engine's pointer axes, one of its services: "Mouse X" and "Mouse Y", how far the mouse
/// moved this frame (+x right, +y up), and a smoothed reading of each for looks that want no
/// jitter. The window run refreshes them once per frame; headless runs leave them at 0.
class InputAxes {
  public:
    static constexpr std::string_view kMouseX = "Mouse X";
    static constexpr std::string_view kMouseY = "Mouse Y";
    /// Drawable pixels of mouse movement that make one axis unit: a flick of a couple of
    /// hundred pixels reads about 10.
    static constexpr float kPixelsPerUnit = 20.0f;
    /// Seconds in which the smoothed reading closes about two thirds of its gap to the raw one.
    static constexpr float kSmoothingSeconds = 0.05f;

    /// Takes this frame's mouse movement; `realSeconds` is the length of the frame the
    /// smoothing eases over.
    void Update(const InputState& input, float realSeconds);

    /// This frame's value of the named axis, in axis units; 0 for a name the engine lacks.
    float Raw(std::string_view name) const;
    /// The same, eased over recent frames.
    float Smoothed(std::string_view name) const;

  private:
    static float Pick(const Vec2& axes, std::string_view name);

    Vec2 raw_{0.0f};
    Vec2 smoothed_{0.0f};
};

}  // namespace wf
