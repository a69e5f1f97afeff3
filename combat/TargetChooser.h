#pragma once

#include <optional>
#include <string>

namespace wf {

class ComputerDriver;
class SceneObject;

/// What a computer driver chases, by battle mode and the team tag of its car. Shared by the
/// computer-driven cars and the headless autopilot of the player's own car, so both choose alike.
class TargetChooser {
  public:
    struct Choice {
        std::string tag;  ///< the kind of target: "EnemyCars", "MyCars", "CHASEPOINT" or "Player"
        SceneObject* target = nullptr;
    };

    /// Seconds of game time between two choices.
    static constexpr float kPeriod = 5.0f;

    /// A random target for `car`; nullopt when the mode offers none (no running manager, an
    /// empty team container, no capture point, no object bearing the drawn tag).
    static std::optional<Choice> Choose(const SceneObject& car);

    /// Aims `driver` at a new choice, keeping its old target and `targetTag` when there is no
    /// candidate, then schedules the driver's "UpdateTargetTag" again after kPeriod.
    static void Retarget(ComputerDriver& driver, std::string& targetTag);
};

}  // namespace wf
