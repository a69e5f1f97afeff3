#pragma once

#include <string>

#include "platform/scene/ComponentInfo.h"
#include "platform/vehicles/ComputerDriver.h"

namespace wf {

class SceneObject;

/// Drives the player's own car in headless runs. In a battle, every 5 s it chooses a target
/// exactly as a computer driver of the player's team would (by the tag the spawner gave the car)
/// and chases it. In a career level it hunts the nearest rival and fires the weapon whenever a
/// rival stands in its sights: within the weapon's range, a small angle off the muzzle's line
/// and with nothing between them; a rival in the sights that is near is shot standing.
/// Deliberately not an AICarController: vehicle health tells the player's car by its absence.
class PlayerAutopilot : public ComputerDriver {
  public:
    std::string targetTag;         ///< the kind of target chosen last
    float shotsPerSecond = 4.0f;   ///< how fast it presses fire, as a quick thumb would
    float sightDegrees = 8.0f;     ///< largest angle between the muzzle's line and a rival
    float sightMetres = 1.5f;      ///< largest distance of a rival's centre from that line
    float standoffMetres = 15.0f;  ///< nearer than this, a rival in the sights is shot standing

    PlayerAutopilot() { _AIType = AIType::ChaseTarget; }

    /// Chooses a new target and asks to be called again in 5 s of game time.
    void UpdateTargetTag();

    static void Describe(ComponentInfoBuilder<PlayerAutopilot>& d);

  protected:
    void OnFirstRun() override;
    void OnFrame() override;

  private:
    void ChaseNearestRival();
    const SceneObject* RivalInSights() const;

    float sinceShot_ = 0.0f;
};

}  // namespace wf
