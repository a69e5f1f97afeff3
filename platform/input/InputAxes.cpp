#include "platform/input/InputAxes.h"

#include <algorithm>
#include <cmath>

namespace wf {

void InputAxes::Update(const InputState& input, float realSeconds) {
    raw_ = input.pointerMotion / kPixelsPerUnit;
    // An exponential ease by the frame's length, so that the reading lags alike at any frame rate.
    const float follow = 1.0f - std::exp(-std::max(realSeconds, 0.0f) / kSmoothingSeconds);
    smoothed_ += (raw_ - smoothed_) * follow;
}

float InputAxes::Pick(const Vec2& axes, std::string_view name) {
    if (name == kMouseX) return axes.x;
    if (name == kMouseY) return axes.y;
    return 0.0f;
}

float InputAxes::Raw(std::string_view name) const {
    return Pick(raw_, name);
}

float InputAxes::Smoothed(std::string_view name) const {
    return Pick(smoothed_, name);
}

}  // namespace wf
