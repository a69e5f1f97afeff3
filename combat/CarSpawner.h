#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"

namespace wf {

class SceneObject;

/// Puts the player's chosen vehicle into the arena at the start of a match and after each of
/// its destructions; the first spawn shows the chosen mode's root object, which starts the match.
class CarSpawner : public Component {
  public:
    std::vector<Ref<SceneObject>> spawnableVehicles;  ///< vehicle templates in showroom order
    Ref<SceneObject> spawnPosition;
    int selectedIndex = 0;
    Ref<SceneObject> followCamera;
    Ref<SceneObject> deathMatch;
    Ref<SceneObject> freeForAll;
    Ref<SceneObject> captureTheFlag;

    /// Spawns one player vehicle at spawnPosition, tags it and puts it under its team.
    /// Called once at the start and by every manager's SpawnPlayerAgain.
    void SpawnPlayerCar();

    static void Describe(ComponentInfoBuilder<CarSpawner>& d);

  protected:
    void OnFirstRun() override;

  private:
    SceneObject* SpawnVehicle();
    int spawned_ = 0;
    void JoinMode(SceneObject* vehicle);
};

}  // namespace wf
