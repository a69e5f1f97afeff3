#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace wf {

/// Names a body inside one PhysicsWorld. 0 means none; a world never hands out the same id twice.
using BodyId = std::uint32_t;

/// Position and rotation in world space (metres).
struct Pose {
    Vec3 position{};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// One box collider of a body, placed relative to the body's origin (which is its centre of mass).
struct BoxShape {
    /// Half the box size along each local axis, metres; each must be > 0.
    Vec3 halfExtents{};
    Vec3 localPosition{};
    Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// Reported back in contacts, trigger entries and ray hits so the caller knows which part was
    /// touched.
    std::uint64_t userData = 0;
};

struct BodyDesc {
    /// Kilograms; 0 makes a static body. Ignored for kinematic and trigger bodies.
    float mass = 0.0f;
    /// Moved only by SetPose; pushes dynamic bodies but is never pushed.
    bool kinematic = false;
    /// Never solid and never simulated: reports TriggerEntries instead of contacts.
    bool trigger = false;
    /// At least one box is required.
    std::vector<BoxShape> boxes;
    Vec3 position{};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// Exactly one bit. Two bodies meet only when each one's layer is in the other's mask.
    std::uint32_t layer = 1;
    std::uint32_t mask = 0xFFFFFFFF;
    float friction = 0.8f;
    float restitution = 0.1f;
    /// Fraction of velocity lost per second.
    float linearDamping = 0.05f;
    /// Fraction of spin lost per second.
    float angularDamping = 0.1f;
    std::uint64_t userData = 0;
};

struct ContactPoint {
    Vec3 point{};
    /// Unit length, pointing from body B towards body A.
    Vec3 normal{};
};

/// Two bodies that began touching in the last step; `a` is always the body with the smaller id.
struct ContactEvent {
    BodyId a = 0;
    BodyId b = 0;
    /// BoxShape::userData of the deepest touching box of each body.
    std::uint64_t colliderA = 0;
    std::uint64_t colliderB = 0;
    /// Velocity of A minus velocity of B before the step resolved the collision, m/s.
    Vec3 relativeVelocity{};
    std::vector<ContactPoint> points;
};

/// One box of `other` that began to overlap the trigger body in the last step.
struct TriggerEntry {
    BodyId trigger = 0;
    BodyId other = 0;
    std::uint64_t triggerCollider = 0;
    std::uint64_t otherCollider = 0;
};

struct RayHit {
    BodyId body = 0;
    std::uint64_t collider = 0;
    Vec3 point{};
    /// Unit surface normal at the hit, facing the ray's origin side.
    Vec3 normal{};
    /// Metres from the ray's origin.
    float distance = 0.0f;
};

}  // namespace wf
