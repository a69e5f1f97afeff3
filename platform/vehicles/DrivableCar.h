#pragma once

#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Unshared.h"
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

    Vec3 chassisSize{2.0f, 1.0f, 4.2f};  ///< metres
    float mass = 1400.0f;                ///< kilograms
    float centreOfMassDrop = 0.45f;
    float wheelRadius = 0.5f;
    float maxEngineForce = 9000.0f;  ///< newtons, all driven wheels together
    float maxBrakeForce = 3000.0f;   ///< newtons per wheel
    float maxSteerDegrees = 32.0f;
    float topSpeed = 22.0f;  ///< m/s
    float dragCoefficient = 0.4f;
    float frictionSlip = 2.4f;

    /// Takes effect at the coming physics step, whoever sets it and in whatever order.
    void SetDriveCommand(const DriveCommand& command);
    const DriveCommand& Command() const { return command_; }
    /// Signed forward speed, m/s.
    float SpeedMs() const;
    Vec3 Forward() const;
    Vec3 Up() const;
    /// World pose of wheel 0..3 (front left, front right, rear left, rear right).
    Pose WheelPose(int wheel) const;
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
