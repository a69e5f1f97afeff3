/*
 * Checks the shipped vehicle templates, their wrecks and the arena against what the combat code
 * looks up in them by name, tag, layer and component. The vehicle tests load templates on demand
 * into a nearly empty scene, while the arena tests open the arena scene before each test. Most
 * checks read the loaded objects, but the player templates are also compared with the computer
 * cars as raw JSON. Tests that need the navigation mesh or the power-up handler let the scene run
 * first.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <tuple>

#include "battle/CHECKPOINT.h"
#include "combat/AICarController.h"
#include "combat/CarController.h"
#include "combat/HealthPlayer.h"
#include "combat/PowerUpPickup.h"
#include "combat/PowerUpsHandler.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicalBody.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/vehicles/ArenaNavigation.h"
#include "platform/vehicles/DrivableCar.h"
#include "platform/visual/EffectEmitter.h"
#include "platform/visual/MeshHolder.h"
#include "tests/support/GameFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

// Showroom order: also the managers' `cars` order and the saved keys of the vehicles.
const char* const kVehicles[] = {"Ravager", "IronHog", "Brute", "Scorpion", "Mammoth"};

// The check can only record a failure, because ASSERT is not allowed in a function that returns a
// value. For a file that cannot be opened, parse then throws and ends the test.
json ReadAsset(const std::string& file) {
    std::ifstream in(std::string(WF_ASSETS_DIR) + "/" + file);
    EXPECT_TRUE(in) << file;
    return json::parse(in);
}

// Visits the object itself first and then goes down through its children, depth first.
void Walk(const SceneObject& o, const std::function<void(const SceneObject&)>& visit) {
    visit(o);
    for (const SceneObject* child : o.Children()) Walk(*child, visit);
}

class CombatContentTest : public GameFixture {
  protected:
    /// The shipped templates, loaded by name through a scene that refers to each of them.
    SceneObject& Template(const std::string& name) {
        // Templates are kept by a scene, so the first call opens one that holds next to nothing.
        if (!GetSceneOrNull()) Open({{"objects", json::array({{{"name", "Empty"}}})}});
        SceneObject* t = GetScene().FindTemplate(name);
        // A template the scene already has is reused, so repeated calls give the same object. The
        // returned reference lasts as long as that scene.
        if (!t) {
            engine_->Loader().LoadTemplateJson(GetScene(), name,
                                               ReadAsset("templates/" + name + ".json"));
            t = GetScene().FindTemplate(name);
        }
        return *t;
    }
    Scene* GetSceneOrNull() { return engine_->ActiveScene(); }
};

TEST_F(CombatContentTest, EveryBattleVehicleIsADrivableComputerCarThatTakesAQuarterAtTopSpeed) {
    // Equal tunings collapse into one entry, so a size of 5 at the end proves that all five differ
    // in at least one of the three values.
    std::set<std::tuple<float, float, float>> tunings;
    for (const char* name : kVehicles) {
        SCOPED_TRACE(name);
        SceneObject& car = Template(name);
        EXPECT_EQ(car.name, name);
        EXPECT_EQ(car.tag, "Player");
        // The arena test expects layer 0 throughout, which keeps vehicles and scenery apart by
        // layer.
        EXPECT_EQ(car.layer, 2);
        const auto* body = car.Get<PhysicalBody>();
        const auto* drive = car.Get<DrivableCar>();
        const auto* health = car.Get<HealthPlayer>();
        // Stops here if a component is missing, since the pointers are dereferenced from now on.
        ASSERT_TRUE(body && drive && health && car.Get<CarController>());
        ASSERT_NE(car.Get<AICarController>(), nullptr);
        EXPECT_EQ(car.Get<AICarController>()->_AIType, AIType::ChaseTarget);
        EXPECT_NEAR(body->mass, 1400.0f, 500.0f);
        // The mass is stored in both components and compared exactly, so change the two together.
        EXPECT_EQ(body->mass, drive->mass);
        tunings.insert({drive->topSpeed, drive->mass, drive->maxEngineForce});
        // Top speed stands in for the damage of a full ram: a car with speed 25 and 100 health
        // gives 0.25. A change to either value may need the other to follow to stay between 0.18
        // and 0.3.
        const float share = drive->topSpeed / static_cast<float>(health->StartingHealth);
        EXPECT_GT(share, 0.18f) << "a ram at top speed takes about a quarter";
        EXPECT_LT(share, 0.3f);
        EXPECT_EQ(health->CurrentHealth, health->StartingHealth) << "what a menu car shows";

        ASSERT_TRUE(health->aiHealthBar);
        EXPECT_TRUE(health->aiHealthBar->Owner().ActiveSelf());
        // Loops over the addresses so that the references themselves are tested and not copies of
        // them.
        for (const auto* fire : {&health->smallFire, &health->largeFire}) {
            ASSERT_TRUE(*fire);
            EXPECT_FALSE((*fire)->ActiveSelf()) << "fires are hidden until the health runs low";
            EXPECT_NE((*fire)->Get<EffectEmitter>(), nullptr);
        }
        ASSERT_TRUE(health->destroyedCar);
        // The wreck is tied to the vehicle by name, so renaming a vehicle means renaming its wreck
        // template too.
        EXPECT_EQ(health->destroyedCar->name, std::string(name) + "Wreck");
        // It has to be a template, not an object standing in the scene, so that a wreck can be
        // made from it when the car is lost.
        EXPECT_TRUE(health->destroyedCar->IsTemplate());

        // The parts hang under this child by name; between 4 and 6 of them are allowed.
        const SceneObject* parts = car.FindChild("Parts");
        ASSERT_NE(parts, nullptr);
        EXPECT_GE(parts->Children().size(), 4u);
        EXPECT_LE(parts->Children().size(), 6u);
        for (const SceneObject* part : parts->Children()) {
            EXPECT_NE(part->Get<MeshHolder>(), nullptr) << part->name;
            // Parts are for show, and the car's collision shape must not depend on how many are
            // still attached.
            EXPECT_EQ(part->Get<BoxCollider>(), nullptr)
                << part->name << ": a collider would join the chassis";
        }
        const SceneObject* near = car.FindChild("Near");
        ASSERT_NE(near, nullptr);
        ASSERT_NE(near->FindChild("Body"), nullptr);
        EXPECT_NE(near->FindChild("Body")->Get<MeshHolder>(), nullptr);
        // These two children are looked up by name as well, so a renamed one fails here.
        EXPECT_NE(car.FindChild("Sparks")->Get<EffectEmitter>(), nullptr);
        EXPECT_NE(car.FindChild("CrashSound")->Get<SoundSource>(), nullptr);
    }
    EXPECT_EQ(tunings.size(), 5u) << "each vehicle drives differently";
}

TEST_F(CombatContentTest, ThePlayersTemplatesAreTheComputerCarsWithoutTheDriver) {
    for (const char* name : kVehicles) {
        json ai = ReadAsset(std::string("templates/") + name + ".json");
        json player = ReadAsset(std::string("templates/") + name + "Player.json");
        // Derives the player's version from the computer car: a new name and one component less.
        // Everything else must be identical, so an edit to either template has to be made in the
        // other as well.
        json expected = ai;
        expected["name"] = std::string(name) + "Player";
        json components = json::array();
        for (const auto& c : ai["components"]) {
            // Copying the rest in sequence keeps the component order, which counts because JSON
            // arrays are equal only element by element.
            if (c["type"] != "AICarController") components.push_back(c);
        }
        expected["components"] = components;
        EXPECT_EQ(player, expected) << name << "Player.json has drifted from " << name << ".json";
        // Also loads the player's template, so it is proved to load and not just to have matching
        // text.
        EXPECT_EQ(Template(std::string(name) + "Player").Get<AICarController>(), nullptr);
    }
}

TEST_F(CombatContentTest, WrecksAreBurntShapesWithNothingToCollideWith) {
    for (const char* name : kVehicles) {
        // Counted because the checks inside the walk would pass on a wreck that draws nothing.
        int meshes = 0;
        Walk(Template(std::string(name) + "Wreck"), [&](const SceneObject& o) {
            EXPECT_EQ(o.Get<BoxCollider>(), nullptr) << o.Path();
            // Neither a collider nor a body is allowed at any depth, so cars drive through a
            // wreck.
            EXPECT_EQ(o.Get<PhysicalBody>(), nullptr) << o.Path();
            if (const auto* mesh = o.Get<MeshHolder>()) {
                ++meshes;
                EXPECT_GT(mesh->burnt, 0.5f) << o.Path();
            }
        });
        EXPECT_GE(meshes, 2) << name;
    }
}

class ArenaContentTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        Open(ReadAsset("scenes/GamePlay.arena.json"));
    }
};

TEST_F(ArenaContentTest, HasTheSpawnPointsTheMatchSceneNames) {
    // One player, 16 enemy and 7 team points make 24 names, with numbers that start at 0. They are
    // looked up by exact path, so renaming a point breaks the match scenes that refer to it.
    std::vector<std::string> names = {"PlayerSpawn"};
    for (int i = 0; i < 16; ++i) names.push_back("Enemy" + std::to_string(i));
    for (int i = 0; i < 7; ++i) names.push_back("Mine" + std::to_string(i));
    for (const auto& n : names)
        EXPECT_NE(GetScene().FindByPath("/Arena/SpawnPoints/" + n), nullptr) << n;
}

TEST_F(ArenaContentTest, SolidSceneryWalkableGroundAndAWorkingNavigationMesh) {
    int obstacles = 0;
    // Looks at direct children only; a piece nested deeper is not checked here.
    for (const SceneObject* o : At("/Arena/Obstacles").Children()) {
        const auto* box = o->Get<BoxCollider>();
        ASSERT_NE(box, nullptr) << o->name;
        EXPECT_EQ(box->navigation, BoxCollider::kObstacle) << o->name;
        EXPECT_NE(o->Get<MeshHolder>(), nullptr) << o->name;
        ++obstacles;
    }
    // The upper bound keeps this group small; adding an eleventh obstacle means changing the test.
    EXPECT_GE(obstacles, 6);
    EXPECT_LE(obstacles, 10);
    EXPECT_EQ(At("/Arena/Floor").Get<BoxCollider>()->navigation, BoxCollider::kWalkable);
    // The navigation mesh knows surfaces, not volumes: a walkable ramp would leave the floor
    // under its solid body open, and computer drivers would path through it.
    EXPECT_EQ(At("/Arena/Ramp").Get<BoxCollider>()->navigation, BoxCollider::kObstacle);
    for (const char* wall : {"WallNorth", "WallSouth", "WallEast", "WallWest"}) {
        EXPECT_EQ(At(std::string("/Arena/") + wall).Get<BoxCollider>()->navigation,
                  BoxCollider::kObstacle);
    }
    // Covers everything in the arena, not just the solid pieces.
    Walk(At("/Arena"), [](const SceneObject& o) { EXPECT_EQ(o.layer, 0) << o.Path(); });
    // The mesh is looked up after one frame, in the same order as a running match would meet it.
    Run(1.0f / 60.0f);
    EXPECT_NE(ArenaNavigation::Of(*PhysicsScene::Of(GetScene())), nullptr)
        << "computer drivers need the mesh";
}

TEST_F(ArenaContentTest, TheRampRisesFromTheFloorWithNothingToDriveUnder) {
    const SceneObject& ramp = At("/Arena/Ramp");
    const auto* box = ramp.Get<BoxCollider>();
    // Points on the box's top face at its two ends, taken from local to world space. Local -Z is
    // the low end and +Z the high end, and the box is taken as centred on the object.
    const Vec3 low = ramp.placement.TransformPoint({0, box->size.y / 2, -box->size.z / 2});
    const Vec3 high = ramp.placement.TransformPoint({0, box->size.y / 2, box->size.z / 2});
    EXPECT_NEAR(low.y, 0.0f, 0.1f) << "cars drive onto it from the floor";
    EXPECT_GT(high.y, 1.5f);
    // The same end as the high point but on the bottom face. It must lie below height 0, which
    // means the box has to be thick enough, or sunk deep enough, to leave no gap under the raised
    // end.
    const Vec3 underHigh = ramp.placement.TransformPoint({0, -box->size.y / 2, box->size.z / 2});
    EXPECT_LT(underHigh.y, 0.0f) << "its underside meets the floor, so no car wedges beneath it";
}

TEST_F(ArenaContentTest, TheCapturePointIsATriggerWithPlacesAndASound) {
    SceneObject& point = At("/Arena/CapturePoint");
    EXPECT_EQ(point.tag, "CHASEPOINT");
    ASSERT_NE(point.Get<BoxCollider>(), nullptr);
    EXPECT_TRUE(point.Get<BoxCollider>()->isTrigger);
    const auto* capture = point.Get<CHECKPOINT>();
    ASSERT_NE(capture, nullptr);
    EXPECT_GE(capture->spawnpoint.size(), 4u);
    // A reference that names no existing object would be empty, so the number of places alone is
    // not enough.
    for (const auto& place : capture->spawnpoint) EXPECT_TRUE(place);
    ASSERT_TRUE(capture->audioSource);
    EXPECT_EQ(capture->audioSource->clip, "capture");
}

TEST_F(ArenaContentTest, TheHealthPowerUpWaitsHiddenForItsHandler) {
    const SceneObject& powerUp = At("/Arena/HealthPowerUp");
    // It must start hidden, or the check after the run would prove nothing.
    EXPECT_FALSE(powerUp.ActiveSelf());
    const SceneObject* pickup = powerUp.FindChild("Pickup");
    ASSERT_NE(pickup, nullptr);
    EXPECT_NE(pickup->Get<PowerUpPickup>(), nullptr);
    ASSERT_NE(pickup->Get<BoxCollider>(), nullptr);
    EXPECT_TRUE(pickup->Get<BoxCollider>()->isTrigger);
    // The handler sits on an object of its own, apart from the power-up it has to switch on.
    const auto* handler = At("/Arena/PowerUps").Get<PowerUpsHandler>();
    ASSERT_NE(handler, nullptr);
    ASSERT_EQ(handler->powerUps.size(), 1u);
    EXPECT_EQ(handler->powerUps[0].Get(), &powerUp);
    EXPECT_GE(handler->spawnPoints.size(), 3u);
    // A little over 20 s, so that frame rounding cannot end the run just before the power-up
    // appears.
    Run(20.05f);
    EXPECT_TRUE(powerUp.ActiveSelf()) << "shown within 20 s";
}

}  // namespace
}  // namespace wf::test
