#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/DMManager.h"
#include "battle/FFAManager.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/vehicles/PlayerVehicle.h"
#include "state/CustomGameManager.h"
#include "tests/support/GameFixture.h"

namespace wf::test {
namespace {

/// The shipped "GamePlay" scene, with its arena's physics and mesh.
class ShippedSpawnTest : public GameFixture {
  protected:
    void OpenMatch(const char* mode, int totalPlayers) {
        std::string error;
        ASSERT_TRUE(OpenShippedMatch(mode, totalPlayers, 100.0f, error)) << error;
        Run(0.5f);
    }
    std::vector<SceneObject*> Cars() {
        std::vector<SceneObject*> cars;
        for (const char* tag : {tags::kMyCars, tags::kEnemyCars, tags::kPlayer}) {
            for (SceneObject* car : GetScene().FindAllWithTag(tag)) cars.push_back(car);
        }
        return cars;
    }
    /// The car of `after` that `before` did not hold.
    static SceneObject* Newcomer(const std::vector<SceneObject*>& before,
                                 const std::vector<SceneObject*>& after) {
        for (SceneObject* car : after) {
            if (std::find(before.begin(), before.end(), car) == before.end()) return car;
        }
        return nullptr;
    }
};

// Sixteen cars asked for: team modes field 8 rivals, 7 mates and the player; Free For All counts
// its opponents, so 16 of them and the player.
TEST_F(ShippedSpawnTest, SixteenCarsAllTakeTheirPlacesApartInEveryMode) {
    struct Case {
        const char* mode;
        std::size_t cars;
    };
    for (const Case& c :
         {Case{"DeathMatch", 16}, Case{"CaptureTheFlag", 16}, Case{"FreeForAll", 17}}) {
        const std::size_t warningsBefore = Log::Warnings().size();
        OpenMatch(c.mode, 16);
        const std::vector<SceneObject*> cars = Cars();
        EXPECT_EQ(cars.size(), c.cars) << c.mode;
        EXPECT_EQ(Log::Warnings().size(), warningsBefore)
            << c.mode << ": " << Log::Warnings().back();
        for (const SceneObject* a : cars) {
            for (const SceneObject* b : cars) {
                if (a == b) continue;
                EXPECT_GT(FlatDistance(a->placement.Position(), b->placement.Position()), 6.0f)
                    << c.mode << ": " << a->name << " and " << b->name;
            }
        }
    }
}

// More replacements than the arena has spawn points: once the points are taken, each comes
// beside one, and none is dropped onto a car already standing there.
TEST_F(ShippedSpawnTest, ReplacementsBeyondTheSpawnPointsLandClearOfEveryCar) {
    OpenMatch("FreeForAll", 4);
    FFAManager& manager = *FFAManager::Instance;
    const std::size_t points = manager.enemyTeamSpawnPosition.size();
    ASSERT_GE(points, 4u);
    for (std::size_t extra = 0; extra < points + 4; ++extra) {
        const std::vector<SceneObject*> before = Cars();
        manager.SpawnNewCar(true, false);
        const std::vector<SceneObject*> after = Cars();
        ASSERT_EQ(after.size(), before.size() + 1) << extra;
        const SceneObject* newcomer = Newcomer(before, after);
        ASSERT_NE(newcomer, nullptr);
        for (const SceneObject* car : before) {
            EXPECT_GT(FlatDistance(car->placement.Position(), newcomer->placement.Position()), 4.0f)
                << "replacement " << extra << " dropped onto " << car->name;
        }
        Run(0.05f);
    }
    EXPECT_FALSE(Logged("every spawn point is taken")) << "the arena had room beside them";
}

// A rival parked on the player's spawn when the player comes back: the new car comes beside it,
// not into it, and still joins the player's team.
TEST_F(ShippedSpawnTest, ThePlayerComesBackBesideACarStandingOnItsSpawn) {
    OpenMatch("DeathMatch", 4);
    DMManager& manager = *DMManager::Instance;
    GetScene().Destroy(*Service<PlayerVehicle>().Current());
    manager.SpawnNewCar(false, true);
    Run(TeamMatchManager::kRespawnSeconds - 0.2f);
    ASSERT_EQ(Service<PlayerVehicle>().Current(), nullptr);
    const SceneObject& spawn = At("/Arena/SpawnPoints/PlayerSpawn");
    SceneObject& parked = GetScene().Clone(*manager.cars[0].Get(), spawn.placement.Position(),
                                           spawn.placement.Rotation());
    parked.tag = tags::kEnemyCars;
    const std::vector<SceneObject*> before = Cars();
    Run(0.3f);
    SceneObject* back = Service<PlayerVehicle>().Current();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Newcomer(before, Cars()), back);
    for (const SceneObject* car : before) {
        EXPECT_GT(FlatDistance(car->placement.Position(), back->placement.Position()), 4.0f)
            << "the player's car dropped onto " << car->name;
    }
    EXPECT_LT(FlatDistance(spawn.placement.Position(), back->placement.Position()), 14.0f)
        << "beside the spawn, not across the arena";
    EXPECT_EQ(back->Parent(), manager.myTeamObj.Get());
}

}  // namespace
}  // namespace wf::test
