#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"

namespace wf {

class SceneObject;

/// Places the arena's health power-up at a random spawn point 0 to 19 s into the match and moves
/// it to a new one every 15 s, showing it again if it was taken.
class PowerUpsHandler : public Component {
  public:
    std::vector<Ref<SceneObject>> powerUps;     ///< only entry 0 is used
    std::vector<Ref<SceneObject>> spawnPoints;  ///< positions the power-up appears above

    /// Puts the power-up 1.5 m above a random spawn point, shows it and asks again in 15 s.
    /// Without a power-up or a spawn point it writes one log line and stops repeating.
    void ActivatePowerUp();

    static void Describe(ComponentInfoBuilder<PowerUpsHandler>& d);

  protected:
    void OnFirstRun() override;
};

}  // namespace wf
