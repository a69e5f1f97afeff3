#pragma once

#include <memory>

#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/StepParticipant.h"
#include "platform/vehicles/CarDesc.h"

namespace wf {

/// A four-wheeled car whose wheels are suspension rays; all four wheels drive, the front two steer.
/// Its chassis is an ordinary body of the world, so contacts, triggers, rays and velocities all go
/// through PhysicsWorld with Body(). The world must outlive the car.
class RaycastCar final : public StepParticipant {
  public:
    /// `position` and `rotation` place the chassis body's origin, its centre of mass. A description
    /// the world cannot build (logged) gives a car without a body that ignores every call.
    RaycastCar(PhysicsWorld& world, const CarDesc& desc, const Vec3& position,
               const Quat& rotation);
    ~RaycastCar() override;
    RaycastCar(const RaycastCar&) = delete;
    RaycastCar& operator=(const RaycastCar&) = delete;

    /// 0 when the description was refused.
    BodyId Body() const;

    /// throttle -1..1 (negative reverses), steer -1..1 (positive turns right), brake 0..1.
    /// Out-of-range values are clamped; brake overrides throttle.
    void SetControls(float throttle, float steer, float brake);
    /// Exactly once before every PhysicsWorld::Step, with that step's dt in seconds: registered
    /// with the world (PhysicsWorld::AddParticipant) or called by the owner. It also works the
    /// suspension, so a car that misses it sinks onto its chassis.
    void BeforeStep(float dt) override;

    /// Forward speed in m/s; negative while reversing.
    float SpeedMs() const;
    /// The chassis's velocity in m/s, straight from the chassis: drivers read it every step.
    Vec3 Velocity() const;
    Vec3 Forward() const;
    Vec3 Up() const;
    /// On its roof or on its side (up . world up < 0.3), the state self-righting waits out.
    bool UpsideDown() const;
    /// Puts the car at rest on its wheels, chassis origin at `position` (world metres), nose along
    /// `heading` (radians about world up, 0 facing +z). Non-finite input is logged and ignored.
    void SetDown(const Vec3& position, float heading);
    /// 0..1: how much the tyres slid in the last step, the most of any wheel on the ground
    /// (sideways in a skid, or spinning against what holds the car back).
    float Slip() const;
    /// Times the car was set back on its wheels after lying upset for 3 s.
    int RightingCount() const;

    int WheelCount() const;
    /// World pose of wheel i (0 front left, 1 front right, 2 rear left, 3 rear right) including
    /// steering and spin. A bad index logs and gives the chassis pose.
    Pose WheelPose(int i) const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace wf
