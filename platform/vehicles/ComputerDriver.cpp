#include "platform/vehicles/ComputerDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsScene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameClock.h"
#include "platform/vehicles/ArenaNavigation.h"
#include "platform/vehicles/ChaseDriver.h"
#include "platform/vehicles/DrivableCar.h"
#include "platform/vehicles/RaycastCar.h"
#include "platform/vehicles/SetDownSpot.h"

namespace wf {

namespace {
// Set down a little above the floor, so the wheels drop onto it rather than start inside it.
constexpr float kSetDownLift = 0.3f;
}  // namespace

ComputerDriver::ComputerDriver() = default;
ComputerDriver::ComputerDriver(const ComputerDriver&) = default;
ComputerDriver::~ComputerDriver() = default;

int ComputerDriver::Recoveries() const {
    return driver_ ? driver_->Recoveries() : 0;
}

void ComputerDriver::OnCreated() {
    car_ = Owner().Get<DrivableCar>();
}

void ComputerDriver::OnPhysicsStep() {
    DrivableCar* car = car_.Get();
    if (!car || !car->Car()) return;
    if (!driver_) {
        PhysicsScene* physics = PhysicsScene::Of(GetScene());
        driver_.Reset(
            std::make_unique<ChaseDriver>(physics ? ArenaNavigation::Of(*physics) : nullptr));
    }
    std::optional<Vec3> target;
    // The way to where the car already stands is no way at all: a driver that drew itself as its
    // target waits for the next choice instead of circling on the spot.
    if (_AIType == AIType::ChaseTarget) {
        SceneObject* t = targetChase.Get();
        if (t && t != &Owner()) target = t->placement.Position();
    }
    DriveState state;
    const Placement::Frame frame = Owner().placement.World();
    state.position = frame.position;
    state.forward = frame.rotation * Vec3{0.0f, 0.0f, 1.0f};
    state.velocity = car->Car()->Velocity();
    state.dt = GameClock::kFixedStep;
    car->SetDriveCommand(driver_->Drive(state, target));
    if (driver_->GaveUp()) SetDownClear(*car, target);
}

void ComputerDriver::SetDownClear(DrivableCar& car, const std::optional<Vec3>& target) {
    PhysicsScene* physics = PhysicsScene::Of(GetScene());
    const NavMesh* mesh = physics ? ArenaNavigation::Of(*physics) : nullptr;
    const Vec3 position = Owner().placement.Position();
    const Vec3 forward = car.Forward();
    const auto spot =
        mesh ? SetDownSpot::Find(*mesh, *physics, position, std::atan2(forward.x, forward.z),
                                 Vec2{car.chassisSize.x, car.chassisSize.z} * 0.5f, target)
             : std::nullopt;
    if (!spot) return driver_->PutOffGivingUp();
    // The chassis keeps its height above the floor; one lifted onto something drops from there.
    const float height = std::max(position.y - spot->ground.y, 0.0f) + kSetDownLift;
    car.Car()->SetDown(spot->ground + Vec3{0.0f, height, 0.0f}, spot->heading);
    driver_->Restart(spot->ground);
}

}  // namespace wf
