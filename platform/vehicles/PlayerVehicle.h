#pragma once

#include <functional>

#include "platform/scene/Ref.h"

namespace wf {

class SceneObject;

/// The vehicle the player's input drives and the follow camera watches. One at a time; a new
/// registration replaces the old one, and a destroyed vehicle simply reads empty.
class PlayerVehicle {
  public:
    struct Options {
        bool controllable = true;
        bool engineRunning = true;
    };
    static void Register(SceneObject& vehicle, Options options);
    static SceneObject* Current();
    static bool Controllable();
    static void Clear();
    /// Runs for every newly registered vehicle (headless runs hand it to an autopilot).
    static void SetOnRegistered(std::function<void(SceneObject&)> listener);

  private:
    static Ref<SceneObject>& Slot();
    static Options& CurrentOptions();
    static std::function<void(SceneObject&)>& Listener();
};

}  // namespace wf
