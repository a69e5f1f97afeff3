#pragma once

#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace wf {

/// How a wheel of a car's model is turned and raised this frame.
struct WheelMotion {
    /// Radians the wheel has rolled forwards, 0..2 pi (see WheelPoser::Roll).
    float roll = 0.0f;
    /// Radians about the car's up axis, positive to the right (front wheels only).
    float steer = 0.0f;
    /// Metres the suspension has pushed the wheel up from hanging at full length.
    float travel = 0.0f;
};

/// Where a wheel node of a car's model sits and how it is turned, from how the car moves:
/// the node hangs at `rest` (car frame, metres) when its spring is fully out, rises by the
/// travel, steers about the car's up axis and rolls about its axle (the car's x), the top of
/// the tyre moving forwards when the car does. Pure functions, no state.
class WheelPoser {
  public:
    /// The node's local pose in the car's frame.
    static Pose Local(const Vec3& rest, const WheelMotion& motion);
    /// The roll after `seconds` at `speedMs` (signed, forwards positive) on a wheel of
    /// `radius` metres, starting from `roll`; wrapped into 0..2 pi so it never loses precision.
    static float Roll(float roll, float speedMs, float seconds, float radius);
};

}  // namespace wf
