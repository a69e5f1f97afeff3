#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace wf {

/// How a RaycastCar is built and how it drives. Lengths in metres, forces in newtons.
struct CarDesc {
    Vec3 chassisHalfExtents{1.0f, 0.5f, 2.0f};
    /// Kilograms.
    float mass = 1200.0f;
    /// How far the chassis box sits above the centre of mass (the body's origin), so it does not
    /// flip easily.
    float centreOfMassDrop = 0.4f;
    float wheelRadius = 0.45f;
    float wheelWidth = 0.35f;
    float suspensionRestLength = 0.35f;
    /// Spring rate per kilogram of car (Bullet's convention): 30 sinks the car about 8 cm at rest.
    float suspensionStiffness = 30.0f;
    /// Damping per kilogram while the spring extends.
    float suspensionDamping = 4.4f;
    /// Damping per kilogram while the spring compresses.
    float suspensionCompression = 2.3f;
    /// Tyre grip: the largest tyre force is this times the wheel's load.
    float frictionSlip = 2.2f;
    /// 0..1: how much of the tyres' side force rolls the body; low keeps it upright in turns.
    float rollInfluence = 0.05f;
    /// Shared by the four driven wheels.
    float maxEngineForce = 6000.0f;
    /// Per wheel at full brake.
    float maxBrakeForce = 3000.0f;
    float maxSteerDegrees = 32.0f;
    /// m/s, forwards and in reverse; the engine never pushes past it.
    float topSpeed = 25.0f;
    /// Air drag in newtons per (m/s)^2.
    float dragCoefficient = 0.4f;
    /// Fraction of spin lost per second; calms tumbles after hits.
    float angularDamping = 0.3f;
    /// One bit, as for BodyDesc.
    std::uint32_t layer = 2;
    std::uint32_t mask = 0xFFFFFFFF;
    /// The chassis body's user data and the chassis box's collider id.
    std::uint64_t userData = 0;
    /// Body parts as further colliders, placed relative to the centre of mass like the chassis box.
    std::vector<BoxShape> extraBoxes;
};

}  // namespace wf
