/*
 * Brings the player's vehicle into the arena and then starts what it will play in. SpawnPlayerCar
 * splits on the career flag: a battle clones the showroom pick and hands it to JoinMode for root,
 * tag and team, while a career level clones the garage pick and shows the level root. Both paths
 * go through SpawnVehicle, which returns null when it cannot spawn; the root is still shown then.
 */
#include "combat/CarSpawner.h"

#include "battle/CTFManager.h"
#include "battle/DMManager.h"
#include "battle/FFAManager.h"
#include "battle/SpawnSpot.h"
#include "career/VehicleSelection.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SavedStore.h"
#include "platform/vehicles/PlayerVehicle.h"
#include "state/CustomGameManager.h"
#include "state/MatchStats.h"

namespace wf {

void CarSpawner::OnFirstRun() {
    // Replaces any index set in the scene. Later spawns reuse this value, since SpawnPlayerCar
    // does not read the setup's index again.
    selectedIndex = CustomGameManager::Instance().playerCarIndex;
    if (!followCamera) followCamera = GetScene().FindWithTag("FollowCamera");
    SpawnPlayerCar();
}

SceneObject* CarSpawner::SpawnVehicle(const std::vector<Ref<SceneObject>>& vehicles, int index) {
    // The range test must come before the subscript. With 3 vehicles, index 3 is refused here, and
    // an empty list refuses every index.
    if (index < 0 || index >= static_cast<int>(vehicles.size()) ||
        !vehicles[static_cast<std::size_t>(index)]) {
        Log::Line(Owner().Path() + ": no vehicle at index " + std::to_string(index) + " of " +
                  std::to_string(vehicles.size()) + "; the player's vehicle is not spawned");
        return nullptr;
    }
    const SceneObject& prototype = *vehicles[static_cast<std::size_t>(index)];
    // The car coming back after a loss may find another standing on the spawn position.
    const auto pose = SpawnSpot::Choose(GetScene(), &prototype, {spawnPosition}, Owner().Path());
    if (!pose) {
        Log::Line(Owner().Path() +
                  ": spawnPosition is not set; the player's vehicle is not spawned");
        return nullptr;
    }
    SceneObject& vehicle = GetScene().Clone(prototype, pose->position, pose->rotation);
    // The first vehicle reads 0 and is no respawn; after three successful spawns the statistic has
    // risen by 2. Failed attempts return earlier and are not counted.
    if (spawned_++ > 0) ++GetScene().Services().Get<MatchStats>().respawns;
    GetScene().Services().Get<PlayerVehicle>().Register(
        vehicle, {.controllable = true, .engineRunning = true});
    return &vehicle;
}

namespace {
void Place(SceneObject* vehicle, const char* tag, SceneObject* team) {
    if (!vehicle) return;
    vehicle->tag = tag;
    // Without a team object the car still gets its tag and stays where it is in the scene tree.
    if (team) vehicle->SetParent(team, true);
}
}  // namespace

void CarSpawner::JoinMode(SceneObject* vehicle) {
    const std::string& mode = CustomGameManager::Instance().battleMode;
    // Showing a mode root runs its manager's creation and start at once, before we place the car.
    if (mode == modes::kDeathMatch) {
        if (deathMatch) deathMatch->SetActive(true);
        Place(vehicle, tags::kMyCars,
              DMManager::Instance ? DMManager::Instance->myTeamObj.Get() : nullptr);
    } else if (mode == modes::kCaptureTheFlag) {
        if (captureTheFlag) captureTheFlag->SetActive(true);
        Place(vehicle, tags::kMyCars,
              CTFManager::Instance ? CTFManager::Instance->myTeamObj.Get() : nullptr);
    } else if (mode == modes::kFreeForAll) {
        if (freeForAll) freeForAll->SetActive(true);
        // In free-for-all, CarController lets rams hurt only cars with this tag, so the player has
        // to carry it as well to take part.
        Place(vehicle, tags::kEnemyCars,
              FFAManager::Instance ? FFAManager::Instance->enemyTeamObj.Get() : nullptr);
    }
}

void CarSpawner::SpawnPlayerCar() {
    CustomGameManager& setup = CustomGameManager::Instance();
    setup.sceneName = "GamePlay";
    if (setup.career) {
        StartCareerLevel();
    } else {
        // The clone is made before JoinMode runs, so the car already exists when the mode's
        // manager starts.
        JoinMode(SpawnVehicle(spawnableVehicles, selectedIndex));
    }
}

void CarSpawner::StartCareerLevel() {
    // The garage's vehicle, not the battle showroom's; it keeps the "Player" tag, so that the
    // computer drivers ram it, the weapon pick-up knows it and its loss is no enemy's.
    SpawnVehicle(careerVehicles,
                 VehicleSelection::CareerVehicle(GetScene().Services().Get<SavedStore>()));
    if (SceneObject* root = careerLevel.Get()) {
        root->SetActive(true);
    } else {
        Log::Line(Owner().Path() + ": careerLevel is not set; the level has no runtime");
    }
}

void CarSpawner::Describe(ComponentInfoBuilder<CarSpawner>& d) {
    d.Name("CarSpawner");
    d.Field("spawnableVehicles", &CarSpawner::spawnableVehicles);
    d.Field("spawnPosition", &CarSpawner::spawnPosition);
    d.Field("selectedIndex", &CarSpawner::selectedIndex);
    d.Field("followCamera", &CarSpawner::followCamera);
    d.Field("deathMatch", &CarSpawner::deathMatch);
    d.Field("freeForAll", &CarSpawner::freeForAll);
    d.Field("captureTheFlag", &CarSpawner::captureTheFlag);
    d.Field("careerVehicles", &CarSpawner::careerVehicles);
    d.Field("careerLevel", &CarSpawner::careerLevel);
    d.Operation("SpawnPlayerCar", &CarSpawner::SpawnPlayerCar);
}

}  // namespace wf
