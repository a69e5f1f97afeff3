/*
 * Computes animation curves as pure functions of progress, with no state between calls. Progress
 * is clamped first, then one formula is chosen, and the longer ones have helpers of their own. The
 * punch curve stands apart, because it ends at 0 and not at 1.
 */
#include "platform/tween/Easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wf {

namespace {
// Four parabolas that meet at 1. With d * d equal to n, the first reaches 1 at t = 1/d; the second
// drops to 0.75 at 1.5/d and is back at 1 at 2/d.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float OutElastic(float t) {
    // Exactly 1 at the end: the decaying sine alone would stop a thousandth short.
    if (t <= 0.0f || t >= 1.0f) return t;
    constexpr float period = 2.0f * std::numbers::pi_v<float> / 3.0f;
    return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * period) + 1.0f;
}
float Spring(float t) {
    const float rest = 1.0f - t;
    return 1.0f - rest * rest * rest * std::cos(2.5f * std::numbers::pi_v<float> * t);
}
}  // namespace

float ApplyEase(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            // The halves meet at t = 0.5, where both give 0.5.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case Ease::InOutSine:
            return -(std::cos(std::numbers::pi_v<float> * t) - 1.0f) / 2.0f;
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f;
            constexpr float c3 = c1 + 1.0f;
            // c3 is c1 + 1 so that the curve starts at 0: for t = 0 this is 1 - c3 + c1.
            return 1.0f + c3 * std::pow(t - 1.0f, 3.0f) + c1 * std::pow(t - 1.0f, 2.0f);
        }
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::OutElastic:
            return OutElastic(t);
        case Ease::Spring:
            return Spring(t);
    }
    // Reached only by a value outside the enum, which is treated as linear.
    return t;
}

float PunchCurve(float t) {
    // The ends are exact: sin(4 pi) in floats is not quite 0.
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    return (1.0f - t) * std::sin(4.0f * std::numbers::pi_v<float> * t);
}

}  // namespace wf
