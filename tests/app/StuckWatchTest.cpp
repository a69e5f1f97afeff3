#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/StuckWatch.h"
#include "platform/vehicles/DrivableCar.h"
#include "platform/vehicles/PlayerVehicle.h"
#include "tests/support/GameFixture.h"
#include "tests/support/SceneJson.h"

namespace wf::test {
namespace {

using nlohmann::json;

/// A Death Match manager with one car in each team, the player's car outside both teams and a
/// parked car that belongs to no match. No car has any engine force, so a car asked for
/// throttle stays where it is: stuck.
class StuckWatchTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        CustomGameManager::Instance().totalPlayers = 0;  // the manager spawns nothing itself
        CustomGameManager::Instance().battleMode = "DeathMatch";
        const auto car = [](const std::string& name, float x) {
            json object = CarObject(name, {x, 0.8f, 0.0f});
            object["components"][1]["maxEngineForce"] = 0.0;
            return object;
        };
        Open({{"objects",
               {Floor(200),
                {{"name", "DM"},
                 {"active", false},
                 {"components",
                  {{{"type", "DMManager"},
                    {"endDialog", "/End"},
                    {"myTeamObj", "/DM/Mine"},
                    {"enemyTeamObj", "/DM/Enemy"}}}},
                 {"children",
                  {{{"name", "Mine"}, {"children", {car("Mate", -20)}}},
                   {{"name", "Enemy"}, {"children", {car("Rival", 20)}}}}}},
                {{"name", "End"}, {"active", false}},
                car("Player", 0),
                car("Parked", 40)}}});
        At("/DM").SetActive(true);
        Service<PlayerVehicle>().Register(At("/Player"), {});
    }

    /// Holds the throttle of the car at `path` for `seconds`, every other car at rest, sampling
    /// a fresh watch every frame.
    double LongestWhileHolding(const std::string& path, float seconds) {
        for (const char* car : {"/DM/Mine/Mate", "/DM/Enemy/Rival", "/Player", "/Parked"})
            At(car).Get<DrivableCar>()->SetDriveCommand({});
        StuckWatch watch(Service<PlayerVehicle>());
        DrivableCar& held = *At(path).Get<DrivableCar>();
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            held.SetDriveCommand({.throttle = 1.0f});
            engine_->Frame(1.0f / 60.0f);
            watch.Sample(engine_->Clock().Time());
        }
        return watch.LongestSeconds();
    }
};

TEST_F(StuckWatchTest, SeesTheCarsOfBothTeamsAndThePlayersButNoOtherObject) {
    struct Case {
        const char* car;
        bool watched;
    };
    for (const Case c : {Case{"/DM/Mine/Mate", true}, Case{"/DM/Enemy/Rival", true},
                         Case{"/Player", true}, Case{"/Parked", false}}) {
        const double longest = LongestWhileHolding(c.car, 3.0f);
        if (c.watched) {
            EXPECT_NEAR(longest, 3.0, 0.05) << c.car;
        } else {
            EXPECT_EQ(longest, 0.0) << c.car;
        }
    }
}

TEST_F(StuckWatchTest, AHiddenCarIsNotWatched) {
    At("/DM/Enemy").SetActive(false);
    EXPECT_EQ(LongestWhileHolding("/DM/Enemy/Rival", 2.0f), 0.0);
}

}  // namespace
}  // namespace wf::test
