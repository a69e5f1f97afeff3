#pragma once

#include <string>

#include "battle/CTFManager.h"
#include "battle/DMManager.h"
#include "battle/FFAManager.h"
#include "combat/CarSpawner.h"
#include "platform/vehicles/PlayerVehicle.h"
#include "tests/support/GameFixture.h"
#include "tests/support/MatchScene.h"

namespace wf::test {

/// A small match scene: `models` car templates ("Car0".."CarN"), `enemyPoints` and `myPoints`
/// spawn points, the spawner and the three hidden mode roots with their managers.
class BattleFixture : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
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
        MatchScene scene;
        scene.cars.clear();
        for (int i = 0; i < models; ++i) scene.cars.push_back("@Car" + std::to_string(i));
        scene.enemyPoints = enemyPoints;
        scene.myPoints = myPoints;
        scene.rowDistance = 50.0f;
        scene.endDialogs = true;
        Open(scene.Document());
        Run(1.0f / 60.0f);  // the spawner starts the match when it first runs
    }

    int models_ = 5;

    /// Model index of a car clone ("Car3" -> 3).
    static int Model(const SceneObject& car) { return std::stoi(car.name.substr(3)); }
    std::vector<SceneObject*> Team(const char* mode, const char* side) {
        return At(std::string("/") + mode + "/" + side).Children();
    }
};

}  // namespace wf::test
