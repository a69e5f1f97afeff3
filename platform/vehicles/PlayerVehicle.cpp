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

std::function<void(SceneObject&)>& PlayerVehicle::Listener() {
    static std::function<void(SceneObject&)> listener;
    return listener;
}

void PlayerVehicle::Register(SceneObject& vehicle, Options options) {
    Slot() = &vehicle;
    CurrentOptions() = options;
    if (Listener()) Listener()(vehicle);
}

void PlayerVehicle::SetOnRegistered(std::function<void(SceneObject&)> listener) {
    Listener() = std::move(listener);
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
