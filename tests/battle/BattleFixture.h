#pragma once

#include <string>

#include "battle/CTFManager.h"
#include "battle/DMManager.h"
#include "battle/FFAManager.h"
#include "combat/CarSpawner.h"
#include "platform/vehicles/PlayerVehicle.h"
#include "tests/support/EngineFixture.h"

namespace wf::test {

/// A small match scene: `models` car templates ("Car0".."CarN"), `enemyPoints` and `myPoints`
/// spawn points, the spawner and the three hidden mode roots with their managers.
class BattleFixture : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine_->AddSceneSetup([this](Scene& s) {
            for (int i = 0; i < models_; ++i) {
                const std::string name = "Car" + std::to_string(i);
                engine_->Loader().LoadTemplateJson(s, name, {{"name", name}, {"tag", "Player"}});
            }
        });
    }

    void OpenMatch(const std::string& mode, int totalPlayers, int models = 5, int enemyPoints = 10,
                   int myPoints = 4, int playerModel = 2) {
        CustomGameManager& setup = CustomGameManager::Instance();
        setup.battleMode = mode;
        setup.totalPlayers = totalPlayers;
        setup.playerCarIndex = playerModel;
        models_ = models;
        Open(Document(models, enemyPoints, myPoints));
        Run(1.0f / 60.0f);  // the spawner starts the match when it first runs
    }

    static nlohmann::json Document(int models, int enemyPoints, int myPoints) {
        using nlohmann::json;
        json cars = json::array();
        for (int i = 0; i < models; ++i) cars.push_back("@Car" + std::to_string(i));
        json points = json::array();
        json enemy = json::array();
        json mine = json::array();
        for (int i = 0; i < enemyPoints; ++i) {
            points.push_back({{"name", "E" + std::to_string(i)}, {"position", {10.0 * i, 0, 50}}});
            enemy.push_back("/Points/E" + std::to_string(i));
        }
        for (int i = 0; i < myPoints; ++i) {
            points.push_back({{"name", "M" + std::to_string(i)}, {"position", {10.0 * i, 0, -50}}});
            mine.push_back("/Points/M" + std::to_string(i));
        }
        points.push_back({{"name", "P"}, {"position", {0, 0, -60}}});
        auto root = [&](const char* name, const char* type) {
            json c = {{"type", type},
                      {"cars", cars},
                      {"enemyTeamSpawnPosition", enemy},
                      {"myTeamSpawnPosition", mine},
                      {"myTeamObj", std::string("/") + name + "/Mine"},
                      {"enemyTeamObj", std::string("/") + name + "/Enemy"},
                      {"matchStatus", "/Status"},
                      {"endDialog", std::string("/") + name + "/End"},
                      {"myTeamScoreText", "/Status/My"},
                      {"matchModeInfoText", "/Title"},
                      {"carSpawner", "/Spawner"}};
            if (std::string(type) != "FFAManager") c["enemyTeamScoreText"] = "/Status/Their";
            return json{
                {"name", name},
                {"active", false},
                {"components", {c}},
                {"children",
                 {{{"name", "Mine"}}, {{"name", "Enemy"}}, {{"name", "End"}, {"active", false}}}}};
        };
        auto text = [](const char* name) {
            return json{{"name", name}, {"components", {{{"type", "TextWidget"}}}}};
        };
        return {
            {"objects",
             {{{"name", "Points"}, {"children", points}},
              {{"name", "Spawner"},
               {"components",
                {{{"type", "CarSpawner"},
                  {"spawnableVehicles", cars},
                  {"spawnPosition", "/Points/P"},
                  {"deathMatch", "/DM"},
                  {"captureTheFlag", "/CTF"},
                  {"freeForAll", "/FFA"}}}}},
              root("DM", "DMManager"),
              root("CTF", "CTFManager"),
              root("FFA", "FFAManager"),
              {{"name", "Status"}, {"active", false}, {"children", {text("My"), text("Their")}}},
              {{"name", "Title"}, {"active", false}, {"components", {{{"type", "TextWidget"}}}}}}}};
    }

    int models_ = 5;

    /// Model index of a car clone ("Car3" -> 3).
    static int Model(const SceneObject& car) { return std::stoi(car.name.substr(3)); }
    std::vector<SceneObject*> Team(const char* mode, const char* side) {
        return At(std::string("/") + mode + "/" + side).Children();
    }
};

}  // namespace wf::test
