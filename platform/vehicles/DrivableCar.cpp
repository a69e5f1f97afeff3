/*
 * Turns a car's tuning fields into a simulated chassis and passes drive commands to it. OnCreated
 * only hands the PhysicalBody a factory; the RaycastCar exists from the time that factory runs
 * until the car is hidden or destroyed. Commands are therefore kept here as well, and the state
 * queries fall back to the object's placement or to zero while there is no chassis.
 */
#include "platform/vehicles/DrivableCar.h"

#include "platform/core/Log.h"
#include "platform/physics/PhysicalBody.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/vehicles/RaycastCar.h"

namespace wf {

DrivableCar::DrivableCar() = default;
DrivableCar::DrivableCar(const DrivableCar&) = default;
DrivableCar::~DrivableCar() = default;

void DrivableCar::OnCreated() {
    auto* body = Owner().Get<PhysicalBody>();
    if (!body) {
        // Without a body no factory is set, so car_ stays null: commands are stored without effect
        // and queries give their fallbacks.
        Log::Line(Owner().Path() +
                  ": a drivable car needs a PhysicalBody on its object; it will not drive");
        return;
    }
    // The chassis is built with the rest of the physics, at the next step, where the car stands
    // then.
    body->SetFactory([this](PhysicsWorld& world) -> BodyId {
        // The fields are copied at each build, so a later change to one reaches the car only with
        // its next chassis. Whatever is not copied, such as the suspension, keeps CarDesc's
        // default.
        CarDesc desc;
        desc.chassisHalfExtents = chassisSize * 0.5f;
        desc.mass = mass;
        desc.centreOfMassDrop = centreOfMassDrop;
        desc.wheelRadius = wheelRadius;
        desc.maxEngineForce = maxEngineForce;
        desc.maxBrakeForce = maxBrakeForce;
        desc.maxSteerDegrees = maxSteerDegrees;
        desc.topSpeed = topSpeed;
        desc.dragCoefficient = dragCoefficient;
        desc.frictionSlip = frictionSlip;
        // Turns a layer index into its single bit: layer 3 gives 1 << 3 = 8. The mask keeps the
        // shift within 0..31, so index 33 wraps to 1 and gives 2.
        desc.layer = 1u << static_cast<unsigned>(Owner().layer & 31);
        desc.userData = PhysicsScene::ColliderId(Owner());
        // A rebuild must first take the previous chassis off the scene, while it still exists.
        ReleaseCar();
        car_.Reset(std::make_unique<RaycastCar>(world, desc, Owner().placement.Position(),
                                                Owner().placement.Rotation()));
        // Replays the last command, which may have been set before this chassis existed.
        car_->SetControls(command_.throttle, command_.steer, command_.brake);
        if (PhysicsScene* physics = PhysicsScene::Of(GetScene())) physics->AddVehicle(*car_.Get());
        return car_->Body();
    });
}

void DrivableCar::SetDriveCommand(const DriveCommand& command) {
    command_ = command;
    if (car_) car_->SetControls(command_.throttle, command_.steer, command_.brake);
}

// A hidden car leaves the world (its body goes with it); shown again, its physical body asks the
// factory above for a fresh chassis where the car stands then.
void DrivableCar::OnHidden() {
    ReleaseCar();
}

void DrivableCar::OnDestroyed() {
    ReleaseCar();
}

void DrivableCar::ReleaseCar() {
    // Makes a repeated release harmless, as when a hidden car is then destroyed.
    if (!car_) return;
    // Must come before the reset, because the scene is given the vehicle itself to remove.
    if (PhysicsScene* physics = PhysicsScene::Of(GetScene())) physics->RemoveVehicle(*car_.Get());
    car_.Reset();
}

float DrivableCar::SpeedMs() const {
    return car_ ? car_->SpeedMs() : 0.0f;
}
Vec3 DrivableCar::Forward() const {
    return car_ ? car_->Forward() : Owner().placement.Forward();
}
Vec3 DrivableCar::Up() const {
    return car_ ? car_->Up() : Owner().placement.Up();
}
float DrivableCar::Slip() const {
    return car_ ? car_->Slip() : 0.0f;
}
int DrivableCar::Rightings() const {
    return car_ ? car_->RightingCount() : 0;
}

// Without a chassis the index is ignored and each wheel reports the object's own pose.
Pose DrivableCar::WheelPose(int wheel) const {
    if (car_) return car_->WheelPose(wheel);
    return {Owner().placement.Position(), Owner().placement.Rotation()};
}

// Covers the tuning fields only; the current command and the chassis are run-time state and stay
// out.
void DrivableCar::Describe(ComponentInfoBuilder<DrivableCar>& d) {
    d.Name("DrivableCar");
    d.Field("chassisSize", &DrivableCar::chassisSize);
    d.Field("mass", &DrivableCar::mass);
    d.Field("centreOfMassDrop", &DrivableCar::centreOfMassDrop);
    d.Field("wheelRadius", &DrivableCar::wheelRadius);
    d.Field("maxEngineForce", &DrivableCar::maxEngineForce);
    d.Field("maxBrakeForce", &DrivableCar::maxBrakeForce);
    d.Field("maxSteerDegrees", &DrivableCar::maxSteerDegrees);
    d.Field("topSpeed", &DrivableCar::topSpeed);
    d.Field("dragCoefficient", &DrivableCar::dragCoefficient);
    d.Field("frictionSlip", &DrivableCar::frictionSlip);
}

}  // namespace wf
