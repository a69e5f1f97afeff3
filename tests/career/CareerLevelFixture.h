#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "career/GameManager.h"
#include "career/UIManager.h"
#include "combat/HealthPlayer.h"
#include "platform/time/GameClock.h"
#include "platform/vehicles/PlayerVehicle.h"
#include "tests/support/CombatFixture.h"
#include "tests/support/MatchFlowFixture.h"

namespace wf::test {

/// One mission row as the level scene writes it.
struct Row {
    int enemy = 0;
    int chasepoint = 0;
    float matchtime = 0.0f;
    int reward = 0;
    int enemyHealth = 0;
};

/// A level scene built in code: the interface, the career root with GameManager, its spawn
/// points "/Points/S<j>" (j metres apart along x), the two hidden outcome dialogs, and on demand
/// the match clock and a player's car registered as the engine's player vehicle. Enemy models
/// "@Enemy0" and "@Enemy1" are computer cars; "LevelSelection" joins the scene list.
class CareerLevelFixture : public MatchFlowFixture {
  protected:
    void SetUp() override {
        MatchFlowFixture::SetUp();
        const std::string blank =
            std::filesystem::relative(std::string(WF_TEST_SUPPORT_DIR) + "/Blank.json",
                                      WF_ASSETS_DIR)
                .string();
        engine_->Scenes().Add({"LevelSelection", blank});
        engine_->AddSceneSetup([this](Scene& s) {
            const SceneLoader& loader = engine_->Loader();
            loader.LoadTemplateJson(
                s, "Wreck", {{"name", "Wreck"}, {"components", {{{"type", "MeshHolder"}}}}});
            for (int i = 0; i < 2; ++i) {
                const std::string n = "Enemy" + std::to_string(i);
                loader.LoadTemplateJson(s, n, CarTemplate(n, true));
            }
        });
        CustomGameManager::Instance().sceneName = "GamePlay";
    }

    struct Level {
        std::vector<Row> rows;
        int spawnPoints = 4;
        std::vector<std::string> models = {"@Enemy0", "@Enemy1"};
        bool clock = false;
        bool playerCar = false;
    };

    static nlohmann::json Dialog(const char* name, const char* type) {
        return {{"name", name},
                {"active", false},
                {"components",
                 {{{"type", type},
                   {"checkPointsText", "CP"},
                   {"destroyedCarsText", "Cars"},
                   {"rewardText", "Reward"},
                   {"LoadingScreen", "Cover"}}}},
                {"children",
                 {Text("CP"),
                  Text("Cars"),
                  Text("Reward"),
                  {{"name", "Cover"},
                   {"active", false},
                   {"components", {{{"type", "UiRect"}, {"opacity", 0.0}}}}}}}};
    }

    static nlohmann::json Document(const Level& level) {
        using nlohmann::json;
        json rows = json::array();
        for (const Row& r : level.rows)
            rows.push_back({{"Enemy", r.enemy},
                            {"chasepoint", r.chasepoint},
                            {"matchtime", r.matchtime},
                            {"reward", r.reward},
                            {"enemyHealth", r.enemyHealth}});
        json points = json::array();
        json pointPaths = json::array();
        for (int j = 0; j < level.spawnPoints; ++j) {
            const std::string name = "S" + std::to_string(j);
            points.push_back({{"name", name}, {"position", {10.0 * j, 0.5, 30.0}}});
            pointPaths.push_back("/Points/" + name);
        }
        json objects = json::array(
            {{{"name", "Points"}, {"children", points}},
             {{"name", "UI"},
              {"components", {{{"type", "UIManager"}, {"lEVEL", "Level"}, {"PlayerHP", "HP"}}}},
              {"children",
               {Text("Level"), {{"name", "HP"}, {"components", {{{"type", "FillImage"}}}}}}}},
             {{"name", "Career"},
              {"components",
               {{{"type", "GameManager"},
                 {"enemyCarModels", level.models},
                 {"AISpawnPoints", pointPaths},
                 {"missiondata", rows},
                 {"levelCompletedDialog", "Complete"},
                 {"levelFailedDialog", "Failed"}}}},
              {"children",
               {Dialog("Complete", "LevelCompleteDialog"),
                Dialog("Failed", "LevelFailedDialog")}}}});
        // Ahead of the career root: the clock is shown before the level is built.
        if (level.clock)
            objects.insert(objects.begin(),
                           json{{"name", "Clock"},
                                {"components", {{{"type", "Countdown"}, {"text", "/Clock/T"}}}},
                                {"children", {Text("T")}}});
        if (level.playerCar) {
            json car = CarTemplate("Mine", false);
            car["position"] = {0.0, 0.5, -30.0};
            objects.push_back(car);
        }
        return {{"objects", objects}};
    }

    /// Opens the level and runs one frame, so that every component has had its first run.
    GameManager& OpenLevel(const Level& level) {
        Open(Document(level));
        if (level.playerCar) Service<PlayerVehicle>().Register(At("/Mine"), {.controllable = true});
        Run(1.0f / 60.0f);
        return *GameManager::instance;
    }

    /// The live enemies the level spawned, in spawn order.
    std::vector<SceneObject*> Enemies() {
        std::vector<SceneObject*> cars;
        for (SceneObject* root : GetScene().Roots())
            if (root->tag == tags::kEnemyCars && !root->IsDestroying()) cars.push_back(root);
        return cars;
    }
    /// Destroys a car as the player's weapon would.
    static void Wreck(SceneObject& car) {
        car.Get<HealthPlayer>()->ApplyDamagPlayer(1000.0f, kPlayerAttackerName);
    }
    bool Shown(const char* path) { return At(path).ActiveSelf(); }
    float TimeScale() { return engine_->Clock().TimeScale(); }
};

}  // namespace wf::test
