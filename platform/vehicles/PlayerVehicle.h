#pragma once

#include <functional>
#include <utility>

#include "platform/scene/Ref.h"

namespace wf {

class SceneObject;

/// The vehicle the player's input drives and the follow camera watches, one of the engine's
/// services. One at a time; a new registration replaces the old one, and a destroyed vehicle
/// simply reads empty.
class PlayerVehicle {
  public:
    struct Options {
        bool controllable = true;
        bool engineRunning = true;
    };
    /// Called by the player's spawner for each vehicle it puts in play.
    void Register(SceneObject& vehicle, Options options);
    /// The registered vehicle, or nullptr once it is destroyed or cleared.
    SceneObject* Current() const;
    bool Controllable() const;
    void Clear() { vehicle_.Reset(); }
    /// Runs for every newly registered vehicle (headless runs hand it to an autopilot, the
    /// window gives it an engine sound). Kept for as long as the engine lives.
    void SetOnRegistered(std::function<void(SceneObject&)> listener) {
        listener_ = std::move(listener);
    }

  private:
    Ref<SceneObject> vehicle_;
    Options options_;
    std::function<void(SceneObject&)> listener_;
};

}  // namespace wf
