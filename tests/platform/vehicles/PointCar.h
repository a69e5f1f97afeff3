#pragma once

#include <functional>

#include "platform/vehicles/DriveTypes.h"

namespace wf::test {

/// A kinematic stand-in for a car: no mass, no grip; at full lock it turns on a 4 m circle, but no
/// faster than 1.8 rad/s. Enough to see whether a driver's commands take it where it should go.
class PointCar {
  public:
    /// `headingRadians` 0 faces +z; positive turns towards +x.
    PointCar(Vec3 position, float headingRadians, float speed = 0.0f);

    /// What the driver sees before a step of `dt` seconds.
    DriveState State(float dt) const;

    /// Moves one step. A step that would end inside the wall stops the car where it is.
    void Apply(const DriveCommand& command, float dt);

    /// Solid places the car cannot enter; none by default.
    void SetWall(std::function<bool(Vec3)> wall) { wall_ = std::move(wall); }

    Vec3 Position() const { return position_; }
    /// Metres per second along the nose; negative when reversing.
    float Speed() const { return speed_; }

  private:
    Vec3 Forward() const;

    Vec3 position_;
    float heading_;
    float speed_;
    std::function<bool(Vec3)> wall_;
};

}  // namespace wf::test
