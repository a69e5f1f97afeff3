/*
 * Converts between Euler degrees and quaternions, with both directions relying on the same yaw *
 * pitch * roll order.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace wf {

Quat EulerDegrees(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat yaw = glm::angleAxis(r.y, Vec3{0, 1, 0});
    const Quat pitch = glm::angleAxis(r.x, Vec3{1, 0, 0});
    const Quat roll = glm::angleAxis(r.z, Vec3{0, 0, 1});
    return yaw * pitch * roll;
}

namespace {
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // Rounding noise such as -0.0001 would otherwise come back as 359.9999 instead of 0.
    if (d >= 359.9995f) d = 0.0f;
    return d;
}
}  // namespace

Vec3 ToEulerDegrees(const Quat& q) {
    // Rotation matrix of yaw * pitch * roll; pitch comes from the forward axis' height.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding can push the value just past 1, where asin gives NaN.
    const float sinPitch = std::clamp(-m[2][1], -1.0f, 1.0f);
    const float pitch = std::asin(sinPitch);
    float yaw = 0.0f;
    float roll = 0.0f;
    if (std::abs(sinPitch) < 0.9999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down, yaw and roll turn about the same axis, so yaw takes the
        // whole turn and roll stays 0.
        yaw = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(glm::degrees(pitch)), Wrap360(glm::degrees(yaw)), Wrap360(glm::degrees(roll))};
}

}  // namespace wf
