#include "platform/vehicles/PlayerVehicle.h"

#include "platform/scene/SceneObject.h"

namespace wf {

Ref<SceneObject>& PlayerVehicle::Slot() {
    static Ref<SceneObject> slot;
    return slot;
}

PlayerVehicle::Options& PlayerVehicle::CurrentOptions() {
    static Options options;
    return options;
}

void PlayerVehicle::Register(SceneObject& vehicle, Options options) {
    Slot() = &vehicle;
    CurrentOptions() = options;
}

SceneObject* PlayerVehicle::Current() {
    return Slot().Get();
}

bool PlayerVehicle::Controllable() {
    return Current() && CurrentOptions().controllable;
}

void PlayerVehicle::Clear() {
    Slot().Reset();
}

}  // namespace wf
