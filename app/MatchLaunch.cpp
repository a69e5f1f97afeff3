#include "app/MatchLaunch.h"

#include "app/GameSetup.h"
#include "career/VehicleSelection.h"
#include "combat/PlayerAutopilot.h"
#include "platform/core/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenes/Engine.h"
#include "platform/store/SavedStore.h"
#include "platform/vehicles/PlayerVehicle.h"
#include "state/CustomGameManager.h"
#include "state/SavedKeys.h"

namespace wf {

namespace {
constexpr const char* kMatchScene = "GamePlay";
}  // namespace

void MatchLaunch::ApplyMatchSetup() const {
    // A launch starts a new match, not the next scene of one: nothing of an earlier launch in
    // this process (career counters, the last scene's name) carries over.
    CustomGameManager::ResetForNewProcess();
    // The menus of a run that starts as the game does fill the setup themselves.
    if (firstScene_) return;
    CustomGameManager& setup = CustomGameManager::Instance();
    setup.battleMode = match_.mode;
    setup.totalPlayers = match_.cars;
    setup.matchTime = match_.time;
    setup.playerCarIndex = match_.vehicle;
    if (match_.careerLevel > 0) {
        // As level selection's play leaves it, with the garage's car on show.
        setup.career = true;
        VehicleSelection::activeObjectIdx = match_.vehicle;
    }
}

std::unique_ptr<Engine> MatchLaunch::Prepare(std::string* error) const {
    ApplyMatchSetup();
    auto engine = std::make_unique<Engine>(match_.assetsDir);
    PrepareEngine(*engine);
    engine->Services().Get<Random>().Seed(match_.seed);
    if (!memoryStore_) InstallSavedStore(*engine, match_.savePath);
    // Level selection saves the picked level (0..9) for the level scene to build.
    if (match_.careerLevel > 0 && !firstScene_)
        engine->Services().Get<SavedStore>().SetInt(keys::kLevel, match_.careerLevel - 1);
    if (autopilot_) {
        engine->Services().Get<PlayerVehicle>().SetOnRegistered(&GiveAutopilot);
    }
    if (!engine->Scenes().Read(match_.assetsDir, error)) return nullptr;
    return engine;
}

void MatchLaunch::GiveAutopilot(SceneObject& car) {
    if (!car.Get<PlayerAutopilot>()) car.Add<PlayerAutopilot>();
}

bool MatchLaunch::OpenMatch(Engine& engine, std::string* error) {
    return engine.OpenNow(kMatchScene, error);
}

bool MatchLaunch::OpenFirstScene(Engine& engine, std::string* error) {
    return engine.OpenFirst(error);
}

bool MatchLaunch::OpenStart(Engine& engine, std::string* error) const {
    return firstScene_ ? OpenFirstScene(engine, error) : OpenMatch(engine, error);
}

std::unique_ptr<Engine> MatchLaunch::Open(std::string* error) const {
    std::unique_ptr<Engine> engine = Prepare(error);
    if (!engine || !OpenStart(*engine, error)) return nullptr;
    return engine;
}

}  // namespace wf
