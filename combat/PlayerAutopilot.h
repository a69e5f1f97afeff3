#pragma once

#include <string>

#include "platform/scene/ComponentInfo.h"
#include "platform/vehicles/ComputerDriver.h"

namespace wf {

/// Drives the player's own car in headless runs: every 5 s it chooses a target exactly as a
/// computer driver of the player's team would (by the tag the spawner gave the car) and chases it.
/// Deliberately not an AICarController: vehicle health tells the player's car by its absence.
class PlayerAutopilot : public ComputerDriver {
  public:
    std::string targetTag;  ///< the kind of target chosen last

    PlayerAutopilot() { _AIType = AIType::ChaseTarget; }

    /// Chooses a new target and asks to be called again in 5 s of game time.
    void UpdateTargetTag();

    static void Describe(ComponentInfoBuilder<PlayerAutopilot>& d);

  protected:
    void OnFirstRun() override;
};

}  // namespace wf
