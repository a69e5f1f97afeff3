/*
 * Loads the real assets, opens a Free For All match and keeps asking its manager for replacement
 * cars until there are more than the arena has spawn points. Each newcomer is found by comparing
 * the car lists from before and after the call, then measured against every car already there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/FFAManager.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "state/CustomGameManager.h"
#include "tests/support/GameFixture.h"

namespace wf::test {
namespace {

/// The shipped "GamePlay" scene, with its arena's physics and mesh.
class ShippedRespawnTest : public GameFixture {
  protected:
    // The match settings are written before the scene opens so that they are in place when its
    // objects start. The half second afterwards lets the match get going before a test counts
    // cars.
    void OpenFreeForAll(int opponents) {
        CustomGameManager& setup = CustomGameManager::Instance();
        setup.battleMode = "FreeForAll";
        setup.totalPlayers = opponents;
        setup.matchTime = 100.0f;
        std::string error;
        ASSERT_TRUE(engine_->Scenes().Read(WF_ASSETS_DIR, &error)) << error;
        ASSERT_TRUE(engine_->OpenNow("GamePlay", &error)) << error;
        Run(0.5f);
    }
    // Gathers the cars by tag, rivals first and then the player, so a newcomer is measured against
    // the player's car too.
    std::vector<SceneObject*> Cars() {
        std::vector<SceneObject*> cars = GetScene().FindAllWithTag("EnemyCars");
        for (SceneObject* player : GetScene().FindAllWithTag("Player")) cars.push_back(player);
        return cars;
    }
};

// More replacements than the arena has spawn points: once the points are taken, each comes
// beside one, and none is dropped onto a car already standing there.
TEST_F(ShippedRespawnTest, ReplacementsBeyondTheSpawnPointsLandClearOfEveryCar) {
    OpenFreeForAll(4);
    FFAManager& manager = *FFAManager::Instance;
    const std::size_t points = manager.enemyTeamSpawnPosition.size();
    ASSERT_GE(points, 4u);
    // Four rounds more than there are points: with 4 points that makes 8 replacements, so the
    // later ones must find room beside a point.
    for (std::size_t extra = 0; extra < points + 4; ++extra) {
        const std::vector<SceneObject*> before = Cars();
        manager.SpawnNewCar(true, false);
        const std::vector<SceneObject*> after = Cars();
        ASSERT_EQ(after.size(), before.size() + 1) << extra;
        const SceneObject* newcomer = nullptr;
        for (SceneObject* car : after) {
            if (std::find(before.begin(), before.end(), car) == before.end()) newcomer = car;
        }
        ASSERT_NE(newcomer, nullptr);
        // Measured before any further frame runs, so this judges the spot the manager chose and
        // not where physics pushed the cars afterwards.
        for (const SceneObject* car : before) {
            EXPECT_GT(FlatDistance(car->placement.Position(), newcomer->placement.Position()), 4.0f)
                << "replacement " << extra << " dropped onto " << car->name;
        }
        Run(0.05f);
    }
    EXPECT_FALSE(Logged("every spawn point is taken")) << "the arena had room beside them";
}

}  // namespace
}  // namespace wf::test
