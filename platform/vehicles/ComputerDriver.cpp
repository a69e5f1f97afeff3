#include "platform/vehicles/ComputerDriver.h"

#include "platform/physics/PhysicalBody.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameClock.h"
#include "platform/vehicles/ChaseDriver.h"
#include "platform/vehicles/DrivableCar.h"

namespace wf {

ComputerDriver::ComputerDriver() = default;
ComputerDriver::ComputerDriver(const ComputerDriver&) = default;
ComputerDriver::~ComputerDriver() = default;

int ComputerDriver::Recoveries() const {
    return driver_ ? driver_->Recoveries() : 0;
}

void ComputerDriver::OnCreated() {
    car_ = Owner().Get<DrivableCar>();
    body_ = Owner().Get<PhysicalBody>();
}

void ComputerDriver::OnPhysicsStep() {
    DrivableCar* car = car_.Get();
    if (!car || !car->Car()) return;
    if (!driver_) {
        PhysicsScene* physics = PhysicsScene::Of(GetScene());
        driver_.Reset(std::make_unique<ChaseDriver>(physics ? physics->Navigation() : nullptr));
    }
    std::optional<Vec3> target;
    // The way to where the car already stands is no way at all: a driver that drew itself as its
    // target waits for the next choice instead of circling on the spot.
    if (_AIType == AIType::ChaseTarget) {
        SceneObject* t = targetChase.Get();
        if (t && t != &Owner()) target = t->placement.Position();
    }
    DriveState state;
    state.position = Owner().placement.Position();
    state.forward = car->Forward();
    if (PhysicalBody* body = body_.Get()) state.velocity = body->Velocity();
    state.dt = GameClock::kFixedStep;
    car->SetDriveCommand(driver_->Drive(state, target));
}

}  // namespace wf
