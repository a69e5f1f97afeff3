#pragma once

#include <optional>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Unshared.h"

namespace wf {

class ChaseDriver;
class DrivableCar;
class SceneObject;

enum class AIType { FollowWaypoints = 0, ChaseTarget = 1 };

/// Drives its object's DrivableCar. In chase mode it asks the navigation mesh for the way to
/// `targetChase` every physics step and steers, accelerates and brakes along it; with no target
/// it lets go of the throttle, centres the wheel and brakes fully. Recovers when stuck, and a car
/// that cannot back out of its trouble is set down on open floor nearby.
class ComputerDriver : public Component {
  public:
    ComputerDriver();
    ComputerDriver(const ComputerDriver&);
    ~ComputerDriver() override;

    Ref<SceneObject> targetChase;
    AIType _AIType = AIType::FollowWaypoints;

    /// Times the driver backed out of being stuck.
    int Recoveries() const;

  protected:
    template <typename T>
    static void DescribeShared(ComponentInfoBuilder<T>& d) {
        d.Field("targetChase", &ComputerDriver::targetChase);
        d.Field("_AIType", &ComputerDriver::_AIType);
    }
    void OnCreated() override;
    void OnPhysicsStep() override;

  private:
    void SetDownClear(DrivableCar& car, const std::optional<Vec3>& target);

    Unshared<ChaseDriver> driver_;
    Ref<DrivableCar> car_;  // both on the same object, found once
};

}  // namespace wf
