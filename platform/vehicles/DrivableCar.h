#pragma once

#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Unshared.h"
#include "platform/vehicles/CarDesc.h"
#include "platform/vehicles/DriveTypes.h"

namespace wf {

class RaycastCar;

/// A drivable car: wheels, engine, brakes and steering on the object's physical body. Whoever
/// drives it (the player's controls, a computer driver) sets its drive command each step.
/// Needs a PhysicalBody on the same object, which it builds as the car's chassis.
class DrivableCar : public Component {
  public:
    DrivableCar();
    DrivableCar(const DrivableCar&);
    ~DrivableCar() override;

    // A template sets what it needs; the rest is CarDesc's, so that the two never disagree.
    Vec3 chassisSize = CarDesc{}.chassisHalfExtents * 2.0f;  ///< metres, the whole chassis box
    float mass = CarDesc{}.mass;                             ///< kilograms
    float centreOfMassDrop = CarDesc{}.centreOfMassDrop;  ///< metres the box sits above the centre
    float wheelRadius = CarDesc{}.wheelRadius;            ///< metres
    float maxEngineForce = CarDesc{}.maxEngineForce;      ///< newtons, all driven wheels together
    float maxBrakeForce = CarDesc{}.maxBrakeForce;        ///< newtons per wheel
    float maxSteerDegrees = CarDesc{}.maxSteerDegrees;    ///< degrees of front-wheel lock each way
    float topSpeed = CarDesc{}.topSpeed;                  ///< m/s
    float dragCoefficient = CarDesc{}.dragCoefficient;    ///< newtons per (m/s)^2
    float frictionSlip = CarDesc{}.frictionSlip;  ///< no unit: largest tyre force over wheel load

    /// Takes effect at the coming physics step, whoever sets it and in whatever order.
    void SetDriveCommand(const DriveCommand& command);
    const DriveCommand& Command() const { return command_; }
    /// Signed forward speed, m/s.
    float SpeedMs() const;
    Vec3 Forward() const;
    Vec3 Up() const;
    /// World pose of wheel 0..3 (front left, front right, rear left, rear right).
    Pose WheelPose(int wheel) const;
    /// 0..1: how much the tyres slide (RaycastCar::Slip); 0 without a chassis.
    float Slip() const;
    /// Times the car was set back on its wheels.
    int Rightings() const;
    RaycastCar* Car() const { return car_.Get(); }

    static void Describe(ComponentInfoBuilder<DrivableCar>& d);

  protected:
    void OnCreated() override;
    void OnHidden() override;
    void OnDestroyed() override;

  private:
    void ReleaseCar();
    DriveCommand command_;
    Unshared<RaycastCar> car_;
};

}  // namespace wf
