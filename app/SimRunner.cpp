#include "app/SimRunner.h"

#include "app/GameSetup.h"
#include "battle/CTFManager.h"
#include "battle/DMManager.h"
#include "battle/FFAManager.h"
#include "combat/CarSpawner.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenes/Engine.h"
#include "platform/vehicles/PlayerVehicle.h"
#include "state/CustomGameManager.h"

namespace wf {

namespace {
constexpr float kFrame = 1.0f / 60.0f;

TeamMatchManager* RunningManager() {
    const std::string& mode = CustomGameManager::Instance().battleMode;
    if (mode == modes::kDeathMatch) return DMManager::Instance.Get();
    if (mode == modes::kCaptureTheFlag) return CTFManager::Instance.Get();
    if (mode == modes::kFreeForAll) return FFAManager::Instance.Get();
    return nullptr;
}

void CollectCars(SceneObject& o, const std::vector<std::string>& models, std::vector<SceneObject*>& out) {
    for (std::size_t i = 0; i < models.size(); ++i) {
        if (o.name == models[i] && !o.IsDestroying()) {
            out.push_back(&o);
            return;
        }
    }
    for (SceneObject* child : o.Children()) CollectCars(*child, models, out);
}
}  // namespace

void SimRunner::Configure() const {
    CustomGameManager& setup = CustomGameManager::Instance();
    setup.battleMode = options_.mode;
    setup.totalPlayers = options_.cars;
    setup.matchTime = options_.time;
    setup.playerCarIndex = options_.vehicle;
    Random::Game().Seed(options_.seed);
}

nlohmann::json SimRunner::Roster(Engine& engine) const {
    Scene& scene = *engine.ActiveScene();
    std::vector<std::string> models;
    for (SceneObject* root : scene.Roots()) {
        if (auto* spawner = root->Get<CarSpawner>()) {
            for (const auto& v : spawner->spawnableVehicles) models.push_back(v ? v->name : std::string());
        }
    }
    std::vector<SceneObject*> cars;
    for (SceneObject* root : scene.Roots()) CollectCars(*root, models, cars);
    TeamMatchManager* manager = RunningManager();
    nlohmann::json roster = nlohmann::json::array();
    for (SceneObject* car : cars) {
        nlohmann::json entry;
        entry["name"] = car->name;
        const auto model = std::find(models.begin(), models.end(), car->name) - models.begin();
        entry["model"] = model;
        entry["tag"] = car->tag;
        entry["team"] = nullptr;
        if (manager && car->Parent() == manager->myTeamObj.Get()) entry["team"] = "myTeam";
        if (manager && car->Parent() == manager->enemyTeamObj.Get()) entry["team"] = "enemyTeam";
        entry["player"] = car == PlayerVehicle::Current();
        roster.push_back(entry);
    }
    return roster;
}

bool SimRunner::Run(std::string* error) {
    Configure();
    Engine engine(options_.assetsDir);
    PrepareEngine(engine);
    if (!options_.savePath.empty()) InstallSavedStore(options_.savePath);
    if (!engine.Scenes().Read(options_.assetsDir, error)) return false;
    if (!engine.OpenNow("GamePlay", error)) return false;
    while (engine.Clock().Time() < options_.time) engine.Frame(kFrame);

    summary_ = nlohmann::json::object();
    summary_["mode"] = options_.mode;
    summary_["cars"] = options_.cars;
    summary_["matchTime"] = options_.time;
    summary_["vehicle"] = options_.vehicle;
    summary_["seed"] = options_.seed;
    summary_["roster"] = Roster(engine);
    return true;
}

}  // namespace wf
