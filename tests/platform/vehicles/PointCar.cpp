/*
 * Moves a point over the level plane one step at a time: Apply turns a command into a new speed,
 * then a heading, then a position, and State reports the outcome for the driver's next command.
 */
#include "tests/platform/vehicles/PointCar.h"

#include <algorithm>
#include <cmath>

namespace wf::test {

namespace {
constexpr float kAcceleration = 12.0f;
constexpr float kBraking = 20.0f;
constexpr float kDrag = 0.15f;
constexpr float kTopSpeed = 30.0f;
constexpr float kTopReverse = 10.0f;
constexpr float kTurnRate = 1.8f;
constexpr float kTightestRadius = 4.0f;
}  // namespace

PointCar::PointCar(Vec3 position, float headingRadians, float speed)
    : position_(position), heading_(headingRadians), speed_(speed) {}

Vec3 PointCar::Forward() const {
    return {std::sin(heading_), 0.0f, std::cos(heading_)};
}

DriveState PointCar::State(float dt) const {
    return {position_, Forward(), Forward() * speed_, dt};
}

void PointCar::Apply(const DriveCommand& command, float dt) {
    const float throttle = std::clamp(command.throttle, -1.0f, 1.0f);
    const float brake = std::clamp(command.brake, 0.0f, 1.0f);
    speed_ += (throttle * kAcceleration - kDrag * speed_) * dt;
    // Capped at the present speed so that braking ends at a standstill instead of driving the car
    // backwards: at 0.2 m/s, full brake over 0.1 s could take off 2 m/s but takes 0.2.
    const float braking = std::min(std::abs(speed_), brake * kBraking * dt);
    speed_ -= std::copysign(braking, speed_);
    speed_ = std::clamp(speed_, -kTopReverse, kTopSpeed);
    // Like wheels: no turning on the spot, and reversing turns the nose the other way.
    const float yawRate = std::clamp(speed_ / kTightestRadius, -kTurnRate, kTurnRate);
    // At 4 m/s full lock turns at 4 / 4 = 1 rad/s; from 7.2 m/s upwards the limit of 1.8 applies.
    heading_ += std::clamp(command.steer, -1.0f, 1.0f) * yawRate * dt;
    const Vec3 next = position_ + Forward() * speed_ * dt;
    // An empty function would throw if called, so it is tested first. A blocked step keeps its new
    // heading and loses only speed and movement.
    if (wall_ && wall_(next)) {
        speed_ = 0.0f;
        return;
    }
    position_ = next;
}

}  // namespace wf::test
