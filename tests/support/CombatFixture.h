#pragma once

#include <string>
#include <vector>

#include "battle/CTFManager.h"
#include "battle/DMManager.h"
#include "battle/FFAManager.h"
#include "combat/HealthPlayer.h"
#include "platform/physics/Contact.h"
#include "platform/scene/LifecycleDriver.h"
#include "platform/store/SavedStore.h"
#include "platform/vehicles/PlayerVehicle.h"
#include "state/MatchStats.h"
#include "tests/support/GameFixture.h"
#include "tests/support/MatchScene.h"

namespace wf::test {

using nlohmann::json;

/// A car template: HealthPlayer with its bar and two hidden fires, CarController, `parts`
/// children under "Parts", and an AICarController unless it is the player's.
inline json CarTemplate(const std::string& name, bool computer, int health = 100, int parts = 5) {
    json components = {{{"type", "HealthPlayer"},
                        {"StartingHealth", health},
                        {"aiHealthBar", "Bar"},
                        {"smallFire", "SmallFire"},
                        {"largeFire", "LargeFire"},
                        {"destroyedCar", "@Wreck"}},
                       {{"type", "CarController"}}};
    if (computer) components.push_back({{"type", "AICarController"}, {"_AIType", 1}});
    json partList = json::array();
    for (int i = 0; i < parts; ++i) {
        partList.push_back({{"name", "Part" + std::to_string(i)},
                            {"position", {0.0, 1.0, i - 2.0}},
                            {"components", {{{"type", "MeshHolder"}, {"size", {1.5, 0.2, 0.5}}}}}});
    }
    return {{"name", name},
            {"tag", "Player"},
            {"layer", 2},
            {"components", components},
            {"children",
             {{{"name", "Bar"}, {"components", {{{"type", "FillImage"}}}}},
              {{"name", "SmallFire"}, {"active", false}},
              {{"name", "LargeFire"}, {"active", false}},
              {{"name", "Parts"}, {"children", partList}}}}};
}

/// A match scene built in code: two computer-car models ("Car0", "Car1") for the managers, two
/// player models ("Player0", "Player1", no computer driver) for the spawner, spawn points, the
/// three hidden mode roots with their managers, a capture point "/Flag" and the direction arrow.
class CombatFixture : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine_->AddSceneSetup([this](Scene& s) {
            const SceneLoader& loader = engine_->Loader();
            loader.LoadTemplateJson(
                s, "Wreck", {{"name", "Wreck"}, {"components", {{{"type", "MeshHolder"}}}}});
            for (int i = 0; i < 2; ++i) {
                const std::string n = std::to_string(i);
                loader.LoadTemplateJson(s, "Car" + n, CarTemplate("Car" + n, true));
                loader.LoadTemplateJson(s, "Player" + n, CarTemplate("Player" + n, false));
            }
        });
    }

    /// Opens the match scene and lets the spawner start `mode` with `totalPlayers` cars.
    void OpenMatch(const std::string& mode, int totalPlayers) {
        CustomGameManager& setup = CustomGameManager::Instance();
        setup.battleMode = mode;
        setup.totalPlayers = totalPlayers;
        setup.playerCarIndex = 0;
        MatchScene scene;
        scene.spawnable = {"@Player0", "@Player1"};
        scene.capturePoint = true;
        Open(scene.Document());
        Run(1.0f / 60.0f);
    }

    static const char* RootOf(const std::string& mode) {
        if (mode == "DeathMatch") return "/DM";
        if (mode == "CaptureTheFlag") return "/CTF";
        return "/FFA";
    }
    static TeamMatchManager& Manager(const std::string& mode) {
        if (mode == "DeathMatch") return *DMManager::Instance;
        if (mode == "CaptureTheFlag") return *CTFManager::Instance;
        return *FFAManager::Instance;
    }
    /// The cars under a mode's team container ("Mine" or "Enemy") that are not going away.
    std::vector<SceneObject*> Team(const std::string& mode, const char* side) {
        std::vector<SceneObject*> cars;
        for (SceneObject* car : At(std::string(RootOf(mode)) + "/" + side).Children()) {
            if (!car->IsDestroying()) cars.push_back(car);
        }
        return cars;
    }
    /// A car of the team that is not the player's own.
    SceneObject* ComputerCar(const std::string& mode, const char* side) {
        for (SceneObject* car : Team(mode, side)) {
            if (car != Service<PlayerVehicle>().Current()) return car;
        }
        return nullptr;
    }
    std::vector<SceneObject*> RootsNamed(const std::string& name) {
        std::vector<SceneObject*> found;
        for (SceneObject* root : GetScene().Roots()) {
            if (root->name == name && !root->IsDestroying()) found.push_back(root);
        }
        return found;
    }
    int TakeDowns() { return Service<SavedStore>().GetInt("TakeDown"); }
    static HealthPlayer& Health(SceneObject& car) { return *car.Get<HealthPlayer>(); }
};

/// A contact as `self` would receive it from touching `other`; the normal points towards self.
inline Contact Touch(SceneObject& self, SceneObject& other, const Vec3& relativeVelocity,
                     const Vec3& normal) {
    Contact c;
    c.other = &other;
    c.thisCollider = &self;
    c.otherCollider = &other;
    c.relativeVelocity = relativeVelocity;
    c.points.push_back({self.placement.Position(), normal});
    return c;
}

/// Hands `contact` to every component of `self`, as the physics does after a step.
inline void Deliver(SceneObject& self, const Contact& contact) {
    for (const auto& c : self.Components()) LifecycleDriver::DeliverContact(*c, contact);
}

}  // namespace wf::test
