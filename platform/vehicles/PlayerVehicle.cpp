/*
 * Tracks one current vehicle and its options, storing both before the listener runs, so the
 * listener can already query them.
 */
#include "platform/vehicles/PlayerVehicle.h"

#include "platform/scene/SceneObject.h"

namespace wf {

void PlayerVehicle::Register(SceneObject& vehicle, Options options) {
    vehicle_ = &vehicle;
    options_ = options;
    if (listener_) listener_(vehicle);
}

SceneObject* PlayerVehicle::Current() const {
    return vehicle_.Get();
}

bool PlayerVehicle::Controllable() const {
    return Current() && options_.controllable;
}

}  // namespace wf
