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

int ComputerDriver::Recoveries() const { return driver_ ? driver_->Recoveries() : 0; }

void ComputerDriver::OnPhysicsStep() {
    auto* car = Owner().Get<DrivableCar>();
    if (!car || !car->Car()) return;
    if (!driver_) {
        PhysicsScene* physics = PhysicsScene::Of(GetScene());
        driver_.Reset(std::make_unique<ChaseDriver>(physics ? physics->Navigation() : nullptr));
    }
    std::optional<Vec3> target;
    if (_AIType == AIType::ChaseTarget) {
        if (SceneObject* t = targetChase.Get()) target = t->placement.Position();
    }
    DriveState state;
    state.position = Owner().placement.Position();
    state.forward = car->Forward();
    if (auto* body = Owner().Get<PhysicalBody>()) state.velocity = body->Velocity();
    state.dt = GameClock::kFixedStep;
    car->SetDriveCommand(driver_->Drive(state, target));
}

}  // namespace wf
