/*
 * Turns a wheel's motion into a local pose and advances its roll angle.
 */
#include "platform/vehicles/WheelPoser.h"

#include <cmath>

namespace wf {

namespace {
constexpr float kTurn = 6.28318530718f;
}  // namespace

Pose WheelPoser::Local(const Vec3& rest, const WheelMotion& motion) {
    const Quat steer = glm::angleAxis(motion.steer, Vec3{0.0f, 1.0f, 0.0f});
    const Quat roll = glm::angleAxis(motion.roll, Vec3{1.0f, 0.0f, 0.0f});
    // Roll applies first, about the unsteered axle; swapped, the steering axis would tumble with
    // the wheel.
    return {rest + Vec3{0.0f, motion.travel, 0.0f}, steer * roll};
}

float WheelPoser::Roll(float roll, float speedMs, float seconds, float radius) {
    if (radius <= 0.0f) return roll;
    const float turned = std::fmod(roll + speedMs * seconds / radius, kTurn);
    // fmod keeps the sign, so reversing from 0 to -0.5 wraps to about 5.78.
    return turned < 0.0f ? turned + kTurn : turned;
}

}  // namespace wf
