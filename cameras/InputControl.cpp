/*
 * Turns the look axes into lookX and lookY on each physics step. The stick goes through DeadZoned,
 * and the result is added to the mouse axes or, with mobileInput, to a linear share of the same
 * stick.
 */
#include "cameras/InputControl.h"

#include <cmath>
#include <string>

#include "platform/input/VirtualAxes.h"
#include "platform/scene/Scene.h"
#include "platform/time/GameClock.h"

namespace wf {

Ref<InputControl> InputControl::instance;

void InputControl::OnCreated() {
    // The most recently created control replaces any earlier one here.
    instance = this;
}

// Rescales what lies beyond the dead zone so that output grows from 0 at its edge instead of
// jumping: with deadzone 0.2, a length of 0.6 becomes 0.4 / 0.8 = 0.5. Lengths above 1 are not
// capped.
Vec2 InputControl::DeadZoned(Vec2 stick, float frameTicks) const {
    // Squared push: fine aim near the centre, fast turns at the rim.
    const Vec2 accelerated = stick * glm::abs(stick) * frameTicks * accelerationSpeedSmoothF;
    const float length = glm::length(accelerated);
    // With a deadzone of 0 a centred stick passes the first test; the second keeps it from
    // dividing by zero.
    if (length < deadzone || length <= 0.0f) return Vec2{0.0f};
    return accelerated / length * ((length - deadzone) / (1.0f - deadzone));
}

void InputControl::OnPhysicsStep() {
    const VirtualAxes& axes = GetScene().Services().Get<VirtualAxes>();
    // Frames of 1/60 s that this frame's smoothed length holds.
    const float frameTicks = GetScene().Clock().SmoothedGameFrameTime() * 60.0f;
    const Vec2 stick{axes.Get(lookStringX), axes.Get(lookStringY)};
    lookInput = DeadZoned(stick, frameTicks);
    if (!mobileInput) {
        lookX = axes.Get(VirtualAxes::kMouseX) + lookInput.x;
        lookY = axes.Get(VirtualAxes::kMouseY) + lookInput.y;
        return;
    }
    const float straight = accelerationValueBASIC * frameTicks * 10.0f;
    lookX = stick.x * straight + lookInput.x;
    lookY = stick.y * straight + lookInput.y;
}

std::string InputControl::CheckDeadzone() const {
    // A deadzone of 1 would make the divisor in DeadZoned zero. NaN fails both comparisons and is
    // reported too.
    if (deadzone >= 0.0f && deadzone < 1.0f) return "";
    return "deadzone is " + std::to_string(deadzone) + "; it must be at least 0 and below 1";
}

void InputControl::Describe(ComponentInfoBuilder<InputControl>& d) {
    d.Name("InputControl");
    d.Field("deadzone", &InputControl::deadzone);
    d.Field("lookStringX", &InputControl::lookStringX);
    d.Field("lookStringY", &InputControl::lookStringY);
    d.Field("moveStringX", &InputControl::moveStringX);
    d.Field("moveStringY", &InputControl::moveStringY);
    d.Field("mobileInput", &InputControl::mobileInput);
    d.Field("accelerationInputF", &InputControl::accelerationInputF);
    d.Field("accelerationSpeedSmoothF", &InputControl::accelerationSpeedSmoothF);
    d.Field("accelerationValueBASIC", &InputControl::accelerationValueBASIC);
    d.Validate(&InputControl::CheckDeadzone);
}

}  // namespace wf
