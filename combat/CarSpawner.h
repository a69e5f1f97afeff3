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
    /// Career vehicle templates in garage order (vehicle k is saved as "Vehicle<k+1>").
    std::vector<Ref<SceneObject>> careerVehicles;
    /// The career level's root (level runtime, weapon, fire button, outcome dialogs), shown
    /// instead of a mode root when the next match is a career level.
    Ref<SceneObject> careerLevel;

    /// Spawns one player vehicle at spawnPosition (or on clear floor beside it when a car stands
    /// there), tags it and puts it under its team; in a career level the garage's vehicle, which
    /// keeps its own tag. Called once at the start and by every manager's SpawnPlayerAgain.
    void SpawnPlayerCar();

    static void Describe(ComponentInfoBuilder<CarSpawner>& d);

  protected:
    void OnFirstRun() override;

  private:
    SceneObject* SpawnVehicle(const std::vector<Ref<SceneObject>>& vehicles, int index);
    void JoinMode(SceneObject* vehicle);
    void StartCareerLevel();
    int spawned_ = 0;
};

}  // namespace wf
