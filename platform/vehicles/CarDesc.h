#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace wf {

/// How a RaycastCar is built and how it drives. Its defaults are also DrivableCar's, so a car
/// whose template sets nothing drives like a mid-sized one of the shipped cars.
struct CarDesc {
    Vec3 chassisHalfExtents{1.0f, 0.5f, 2.1f};  ///< metres, half the chassis box on each axis
    float mass = 1400.0f;                       ///< kilograms
    /// Metres the chassis box sits above the centre of mass (the body's origin), so that the car
    /// does not flip easily.
    float centreOfMassDrop = 0.45f;
    float wheelRadius = 0.5f;            ///< metres
    float wheelWidth = 0.35f;            ///< metres
    float suspensionRestLength = 0.35f;  ///< metres, also the spring's longest travel
    /// Newtons per metre per kilogram of car (Bullet's convention): 30 sinks the car about 8 cm
    /// at rest.
    float suspensionStiffness = 30.0f;
    float suspensionDamping = 4.4f;      ///< per kilogram of car, while the spring extends
    float suspensionCompression = 2.3f;  ///< per kilogram of car, while the spring compresses
    float frictionSlip = 2.4f;  ///< no unit: the largest tyre force is this times the wheel's load
    /// No unit, 0..1: how much of the tyres' side force rolls the body; low keeps it upright in
    /// turns.
    float rollInfluence = 0.05f;
    float maxEngineForce = 9000.0f;  ///< newtons, shared by the four driven wheels
    float maxBrakeForce = 3000.0f;   ///< newtons per wheel at full brake
    float maxSteerDegrees = 32.0f;   ///< degrees of front-wheel lock each way
    float topSpeed = 22.0f;  ///< m/s, forwards and in reverse; the engine never pushes past it
    float dragCoefficient = 0.4f;  ///< newtons per (m/s)^2 of air drag
    float angularDamping = 0.3f;   ///< fraction of spin lost per second; calms tumbles after hits
    /// No unit: the chassis's own friction against walls and other cars (the tyres grip through
    /// frictionSlip). Low, so that a car driven into a wall at full lock slides along it and
    /// turns free instead of sticking to it by the engine's push.
    float chassisFriction = 0.15f;
    std::uint32_t layer = 2;          ///< one bit, as for BodyDesc
    std::uint32_t mask = 0xFFFFFFFF;  ///< the layers the chassis meets, one bit each
    /// The chassis body's user data and the chassis box's collider id.
    std::uint64_t userData = 0;
    /// Body parts as further colliders, placed relative to the centre of mass like the chassis box.
    std::vector<BoxShape> extraBoxes;
};

}  // namespace wf
