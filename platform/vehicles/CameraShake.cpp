/*
 * Turns the strength of a hit and the time since it into a fading lens offset. Shake restarts the
 * clock, Advance moves it, and Strength and Offset derive their results from those two stored
 * numbers.
 */
#include "platform/vehicles/CameraShake.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wf {

namespace {
// Two unrelated frequencies, so that the lens wanders rather than swings on a line.
constexpr float kAcrossHertz = 17.0f;
constexpr float kUpHertz = 23.0f;
}  // namespace

void CameraShake::Shake(float strength) {
    // Written as a negation so that NaN is turned away too.
    if (!(strength > 0.0f)) return;
    const float wanted = std::min(strength, 1.0f);
    // Compared with what is left, not the starting strength: 0.2 s into a full shake that is 0.25,
    // so a hit of 0.3 takes over.
    if (wanted < Strength()) return;
    strength_ = wanted;
    age_ = 0.0f;
}

void CameraShake::Advance(float seconds) {
    if (seconds > 0.0f) age_ = std::min(age_ + seconds, kSeconds);
}

float CameraShake::Strength() const {
    const float left = 1.0f - age_ / kSeconds;
    return strength_ * std::max(left, 0.0f) * std::max(left, 0.0f);
}

Vec2 CameraShake::Offset() const {
    const float turn = 2.0f * std::numbers::pi_v<float> * age_;
    return Vec2{std::sin(turn * kAcrossHertz), std::cos(turn * kUpHertz)} * Strength();
}

}  // namespace wf
