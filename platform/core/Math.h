#pragma once

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace wf {

/// World units are metres; y is up, z is forward, x is right.
using Vec3 = glm::vec3;
using Vec2 = glm::vec2;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// Linear RGBA, each channel 0..1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    bool operator==(const Color&) const = default;

    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
};

inline const Quat kIdentityRotation{1.0f, 0.0f, 0.0f, 0.0f};

/// Metres between two points seen from above: height is ignored.
inline float FlatDistance(const Vec3& a, const Vec3& b) {
    return glm::length(Vec3{b.x - a.x, 0.0f, b.z - a.z});
}

/// Euler angles in degrees, applied z, then x, then y (roll, pitch, yaw), as scene files give them.
Quat EulerDegrees(const Vec3& degrees);

/// Inverse of EulerDegrees, each angle in [0, 360).
Vec3 ToEulerDegrees(const Quat& rotation);

}  // namespace wf
