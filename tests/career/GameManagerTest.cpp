/*
 * Runs whole career levels built in code and checks how a mission row becomes enemies, match time
 * and reward, and how the level then ends. The saved "Level" picks the row while the scene opens,
 * so a test writes the store and any leftovers first, and sets the counts to be judged afterwards,
 * because opening starts the kills at zero. Kills, checkpoints, the player's wreck or the clock
 * end the level, and the dialog follows about 1 s later. The last tests add a capture point and
 * look at the targets enemies choose.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "battle/Countdown.h"
#include "career/GameManager.h"
#include "career/UIManager.h"
#include "tests/career/CareerLevelFixture.h"

namespace wf::test {
namespace {

using GameManagerTest = CareerLevelFixture;

// Ten equal rows make a test independent of which level is saved. A goal of 9 checkpoints in such
// a row keeps checkpoints from ending the level by accident.
std::vector<Row> TenRows(Row row) {
    return std::vector<Row>(10, row);
}

TEST_F(GameManagerTest, BuildsTheSavedLevelsRowAtItsSpawnPointsInOrder) {
    // The values are, in order, enemies, checkpoint goal, match time, reward and enemy health;
    // those left out stay 0. Only row 2 gets other values, so a wrong index would show as one
    // enemy and 50 s.
    std::vector<Row> rows = TenRows({1, 9, 50.0f});
    rows[2] = {3, 9, 75.0f};
    Store().SetInt("Level", 2);
    GameManager& manager = OpenLevel({.rows = rows, .spawnPoints = 4});
    EXPECT_EQ(manager.level, 2);
    const std::vector<SceneObject*> enemies = Enemies();
    ASSERT_EQ(enemies.size(), 3u) << "the row's Enemy, not the four spawn points";
    for (std::size_t j = 0; j < enemies.size(); ++j) {
        const Vec3 at = enemies[j]->placement.Position();
        EXPECT_NEAR(at.x, 10.0f * static_cast<float>(j), 0.5f) << "point " << j;
        EXPECT_NEAR(at.z, 30.0f, 0.5f);
        EXPECT_TRUE(enemies[j]->Get<HealthPlayer>()) << "a complete computer car";
    }
    EXPECT_FLOAT_EQ(CustomGameManager::Instance().matchTime, 75.0f);
}

// A 0 in the row means not given: health falls back to 100 and the mission reward keeps the value
// it had.
TEST_F(GameManagerTest, ARowSetsItsEnemiesHealthAndItsRewardWhereItNamesThem) {
    struct Case {
        int enemyHealth;
        int reward;
        int health;         ///< each spawned enemy's, full
        int missionReward;  ///< what a won level then pays on top
    };
    for (const Case c :
         {Case{30, 1400, 30, 1400}, Case{0, 0, 100, 1000}, Case{250, 0, 250, 1000}}) {
        // Put back before each level opens, because the singleton would otherwise still hold the
        // 1400 written by the first case.
        CustomGameManager::Instance().missionReward = 1000;
        OpenLevel({.rows = TenRows({2, 9, 60.0f, c.reward, c.enemyHealth})});
        ASSERT_EQ(Enemies().size(), 2u);
        for (SceneObject* car : Enemies()) {
            const HealthPlayer& health = *car->Get<HealthPlayer>();
            EXPECT_EQ(health.StartingHealth, c.health) << c.enemyHealth;
            EXPECT_EQ(health.CurrentHealth, c.health) << c.enemyHealth;
        }
        EXPECT_EQ(CustomGameManager::Instance().missionReward, c.missionReward) << c.reward;
    }
    // The health holds once the car has run: three hits of 10 take a 30 down.
    OpenLevel({.rows = TenRows({1, 9, 60.0f, 0, 30}), .playerCar = true});
    Run(0.1f);
    HealthPlayer& rival = *Enemies()[0]->Get<HealthPlayer>();
    // 30 - 3 * 10 = 0 wrecks the car, whereas the default health of 100 would leave 70.
    for (int hit = 0; hit < 3; ++hit) rival.ApplyDamagPlayer(10.0f, kPlayerAttackerName);
    Run(0.1f);
    EXPECT_TRUE(Enemies().empty());
}

TEST_F(GameManagerTest, ModelsAreDrawnAnewForEveryCar) {
    std::vector<Row> rows = TenRows({12, 9, 60.0f});
    // A spawn point for each of the 12 cars, since a car without one is not built. A single draw
    // for the whole level would give one name 12 times and the other 0 times.
    OpenLevel({.rows = rows, .spawnPoints = 12});
    std::multiset<std::string> names;
    for (SceneObject* car : Enemies()) names.insert(car->name);
    ASSERT_EQ(names.size(), 12u);
    EXPECT_GT(names.count("Enemy0"), 1u) << "a model may come several times";
    EXPECT_GT(names.count("Enemy1"), 1u) << "both models are drawn";
}

TEST_F(GameManagerTest, SavedLevelsOutsideTheTenRowsAreClampedAndSaidSo) {
    struct Case {
        int saved;
        int played;
        bool logged;
    };
    for (const Case c : {Case{0, 0, false}, Case{9, 9, false}, Case{10, 9, true},
                         Case{2147483647, 9, true}, Case{-4, 0, true}}) {
        log_->Clear();
        std::vector<Row> rows(10);
        // Row i holds i + 1 enemies, so the number of cars reveals which row was played: saved 10
        // is capped to 9 and gives 10 cars, saved -4 is raised to 0 and gives 1.
        for (int i = 0; i < 10; ++i)
            rows[static_cast<std::size_t>(i)] = {i + 1, 99, 20.0f + static_cast<float>(i)};
        Store().SetInt("Level", c.saved);
        GameManager& manager = OpenLevel({.rows = rows, .spawnPoints = 10});
        EXPECT_EQ(manager.level, c.played) << c.saved;
        EXPECT_EQ(Enemies().size(), static_cast<std::size_t>(c.played + 1)) << c.saved;
        EXPECT_EQ(Logged("is outside 0..9"), c.logged) << c.saved;
    }
}

TEST_F(GameManagerTest, AShortTableOrTooFewSpawnPointsBuildWhatTheyCanWithoutACrash) {
    // Set before the level opens: a table of two rows has none for level 5, so no enemy is built
    // and this value has to survive.
    CustomGameManager::Instance().matchTime = 42.0f;
    Store().SetInt("Level", 5);
    OpenLevel({.rows = {{2, 0, 10.0f}, {2, 0, 10.0f}}});
    EXPECT_TRUE(Enemies().empty());
    EXPECT_FLOAT_EQ(CustomGameManager::Instance().matchTime, 42.0f) << "the clock keeps its time";
    EXPECT_TRUE(Logged("none for level 5"));

    Store().SetInt("Level", 0);
    // Five enemies are asked for but only points 0 and 1 exist: two cars are built, and the log
    // names index 2 as the first one missing.
    OpenLevel({.rows = TenRows({5, 9, 30.0f}), .spawnPoints = 2});
    EXPECT_EQ(Enemies().size(), 2u);
    EXPECT_TRUE(Logged("no spawn point 2 of 2"));
}

// The mission test compares for equality, so a leftover count would block the win: 7 + 2 = 9 is
// not the row's 2.
TEST_F(GameManagerTest, TheLevelCountsFromZeroWhateverBattlesLeft) {
    CustomGameManager::Instance().destroyedCars = 7;  // a battle before the level
    CustomGameManager::Instance().checkPoints = 3;
    OpenLevel({.rows = TenRows({2, 9, 60.0f})});
    EXPECT_EQ(CustomGameManager::Instance().destroyedCars, 0);
    for (SceneObject* car : Enemies()) Wreck(*car);
    Run(1.2f);
    EXPECT_TRUE(Shown("/Career/Complete")) << "2 of 2 destroyed";
}

// Either count equal to its goal is enough, and overshooting is no match: 4 cars with 2
// checkpoints completes through the checkpoints, 5 cars with 3 checkpoints through neither.
TEST_F(GameManagerTest, TheMissionTestComparesForEquality) {
    struct Case {
        int destroyed;
        int checkPoints;
        bool completes;
    };
    // Row: 3 enemies, checkpoint goal 2.
    for (const Case c : {Case{3, 0, true}, Case{0, 2, true}, Case{2, 1, false}, Case{4, 1, false},
                         Case{5, 3, false}, Case{4, 2, true}}) {
        OpenLevel({.rows = TenRows({3, 2, 60.0f})});
        CustomGameManager::Instance().destroyedCars = c.destroyed;
        CustomGameManager::Instance().checkPoints = c.checkPoints;
        GameManager::instance->checkMission();
        // One frame settles whether the level has ended; the dialog comes 1 s later and is
        // therefore checked separately after the longer run.
        engine_->Frame(1.0f / 60.0f);
        EXPECT_EQ(GameManager::instance->Ended(), c.completes)
            << c.destroyed << "/" << c.checkPoints;
        Run(1.1f);
        EXPECT_EQ(Shown("/Career/Complete"), c.completes) << c.destroyed << "/" << c.checkPoints;
    }
}

TEST_F(GameManagerTest, ACheckpointGoalOfZeroCompletesAtTheFirstMissionTest) {
    // Zero checkpoints passed already equal a goal of 0, so the level is won with its 3 enemies
    // still standing.
    OpenLevel({.rows = TenRows({3, 0, 60.0f})});
    GameManager::instance->checkMission();
    Run(1.1f);
    EXPECT_TRUE(Shown("/Career/Complete"));
}

TEST_F(GameManagerTest, EachDestroyedEnemyIsAKillAndAMissionTestAndTheLastOneWins) {
    GameManager& manager = OpenLevel({.rows = TenRows({3, 9, 60.0f})});
    std::vector<SceneObject*> enemies = Enemies();
    ASSERT_EQ(enemies.size(), 3u);
    Wreck(*enemies[0]);
    Run(0.1f);
    EXPECT_EQ(manager.kill, 1);
    EXPECT_TRUE(Logged("kill :1"));
    EXPECT_TRUE(UIManager::instance->endPosition) << "the interface hears of the first kill";
    // Two wrecks with no frame between them must still count as two kills, or the count would
    // never reach the 3 that wins.
    Wreck(*enemies[1]);
    Wreck(*enemies[2]);
    Run(0.5f);
    EXPECT_EQ(manager.kill, 3);
    EXPECT_FALSE(Shown("/Career/Complete")) << "the dialog waits 1 s";
    Run(0.6f);
    EXPECT_TRUE(Shown("/Career/Complete"));
    EXPECT_EQ(TimeScale(), 0.0f) << "the dialog stops the level";
    // 3 * 200 for the cars plus a mission reward of 1000, which stands because the row names none.
    EXPECT_EQ(TextAt("/Career/Complete/Reward"), "REWARD : $1600");
    EXPECT_FALSE(Shown("/Career/Failed"));
}

TEST_F(GameManagerTest, ThePlayersCarDestroyedLosesTheLevel) {
    OpenLevel({.rows = TenRows({3, 9, 60.0f}), .playerCar = true});
    Wreck(*Enemies()[0]);
    Run(0.1f);
    Wreck(At("/Mine"));
    Run(0.1f);
    EXPECT_TRUE(Logged("PlayerDead"));
    EXPECT_TRUE(UIManager::instance->gameOver);
    Run(1.0f);
    EXPECT_TRUE(Shown("/Career/Failed"));
    EXPECT_EQ(TextAt("/Career/Failed/Reward"), "REWARD : $200") << "the one enemy is paid";
    EXPECT_FALSE(Shown("/Career/Complete"));
}

TEST_F(GameManagerTest, TheClockRunningOutLosesTheLevelAfterTheRowsTime) {
    OpenLevel({.rows = TenRows({3, 9, 2.0f}), .clock = true});
    EXPECT_NEAR(Countdown::instance->timeLeft, 2.0f, 0.05f)
        << "the clock shown before the level was built takes the row's time";
    // The level has run about 1.8 s of its 2 s here and about 2.2 s after the next run, so the two
    // checks stand on either side of the limit.
    Run(1.8f);
    EXPECT_FALSE(GameManager::instance->Ended());
    Run(0.4f);
    EXPECT_TRUE(GameManager::instance->Ended());
    EXPECT_TRUE(UIManager::instance->gameOver);
    Run(1.1f);
    EXPECT_TRUE(Shown("/Career/Failed"));
}

TEST_F(GameManagerTest, AnEndedLevelReachesTheResultSceneThroughTheInterface) {
    struct Case {
        bool win;
        const char* outcome;
    };
    for (const Case c : {Case{true, "LevelComplete"}, Case{false, "Crash"}}) {
        OpenLevel({.rows = TenRows({1, 9, 60.0f}), .playerCar = true});
        Wreck(c.win ? *Enemies()[0] : At("/Mine"));
        Run(1.2f);
        ASSERT_TRUE(Shown(c.win ? "/Career/Complete" : "/Career/Failed"));
        // Saves the outcome as text under "GameOver" and opens the result scene in the next frame;
        // that text is how the result screen learns whether the level was won.
        UIManager::instance->GameCalculation();  // the dialog's button to the result
        engine_->Frame(1.0f / 60.0f);
        EXPECT_EQ(SceneName(), "GameOver");
        EXPECT_EQ(Store().GetText("GameOver"), c.outcome);
    }
}

TEST_F(GameManagerTest, ALevelWonOnCheckpointsAloneStillRoutesAsComplete) {
    OpenLevel({.rows = TenRows({3, 1, 60.0f})});
    // The test never calls checkMission: the level notices 1 of 1 checkpoints by itself while
    // frames run. No enemy is destroyed, so the saved outcome cannot be derived from the kills.
    CustomGameManager::Instance().checkPoints = 1;
    Run(1.2f);
    ASSERT_TRUE(Shown("/Career/Complete"));
    EXPECT_EQ(GameManager::instance->kill, 0);
    UIManager::instance->GameCalculation();
    engine_->Frame(1.0f / 60.0f);
    EXPECT_EQ(Store().GetText("GameOver"), "LevelComplete");
}

TEST_F(GameManagerTest, AWonLevelDoesNotAlsoLoseWhenItsClockRunsOutBehindTheDialog) {
    OpenLevel({.rows = TenRows({1, 9, 1.5f}), .clock = true, .playerCar = true});
    // The enemy falls at about 1.0 s, the clock runs out at 1.5 s and the dialog opens at about
    // 2.0 s. The clock thus stops within the waiting second, when the win is decided but not yet
    // visible and a loss could still replace it.
    Run(1.0f);
    Wreck(*Enemies()[0]);
    Run(0.7f);
    ASSERT_TRUE(Countdown::instance->stop) << "the clock ran out before the dialog opened";
    Run(1.0f);
    EXPECT_TRUE(Shown("/Career/Complete"));
    EXPECT_FALSE(Shown("/Career/Failed"));
    EXPECT_FALSE(UIManager::instance->gameOver);
}

}  // namespace
}  // namespace wf::test

#include "combat/TargetChooser.h"
#include "platform/physics/Contact.h"
#include "platform/scene/LifecycleDriver.h"

namespace wf::test {
namespace {

class LevelCheckpointTest : public CareerLevelFixture {
  protected:
    // Repeats the steps of OpenLevel, because the document needs one more child under the career
    // root before it is opened.
    void OpenWithCapturePoint(Row row) {
        nlohmann::json doc = Document({.rows = TenRows(row), .playerCar = true});
        for (auto& object : doc["objects"])
            if (object["name"] == "Career")
                object["children"].push_back(
                    {{"name", "Flag"}, {"components", {{{"type", "LevelCheckpoint"}}}}});
        Open(doc);
        Service<PlayerVehicle>().Register(At("/Mine"), {.controllable = true});
        Run(1.0f / 60.0f);
    }
    // Hands the contact straight to the flag's components, so the result does not depend on
    // physics or on steering a car there.
    void DriveIn(SceneObject& car) {
        for (const auto& c : At("/Career/Flag").Components())
            LifecycleDriver::DeliverTrigger(*c, TriggerContact{&car, &car});
    }
};

TEST_F(LevelCheckpointTest, ThePlayersCarDrivingInPassesACheckpointTowardsTheGoal) {
    OpenWithCapturePoint({3, 2, 60.0f});
    DriveIn(*Enemies()[0]);
    EXPECT_EQ(CustomGameManager::Instance().checkPoints, 0) << "an enemy passes nothing";
    DriveIn(At("/Mine"));
    Run(0.1f);
    EXPECT_EQ(CustomGameManager::Instance().checkPoints, 1);
    EXPECT_FALSE(GameManager::instance->Ended());
    // The same flag counts again on a second pass, which brings the count to the goal of 2.
    DriveIn(At("/Mine"));
    Run(1.1f);
    EXPECT_TRUE(Shown("/Career/Complete")) << "2 of 2 checkpoints";
    EXPECT_EQ(TextAt("/Career/Complete/CP"), "CHECKPOINTS : 2");
}

TEST_F(LevelCheckpointTest, ALevelWithoutACheckpointGoalPutsTheCapturePointAway) {
    OpenWithCapturePoint({3, 0, 60.0f});
    EXPECT_FALSE(Shown("/Career/Flag"));
    // Only the goal differs from the level before, so it alone decides whether the flag is shown.
    OpenWithCapturePoint({3, 1, 60.0f});
    EXPECT_TRUE(Shown("/Career/Flag"));
}

TEST_F(CareerLevelFixture, TheLevelsEnemiesHuntThePlayerOrTheCapturePointWhateverTheLastBattle) {
    CustomGameManager::Instance().battleMode = "CaptureTheFlag";  // left by a battle
    CustomGameManager::Instance().career = true;
    OpenLevel({.rows = std::vector<Row>(10, Row{2, 9, 60.0f}), .playerCar = true});
    int toPlayer = 0;
    // The choice is random and may come back empty, so it is drawn 40 times: a target that is
    // found must be the player's car, and at least one draw must find it.
    for (int i = 0; i < 40; ++i) {
        // No capture point in this level: the draws that go for one find none.
        if (const auto choice = TargetChooser::Choose(*Enemies()[0])) {
            EXPECT_EQ(choice->target, &At("/Mine"));
            ++toPlayer;
        }
    }
    EXPECT_GT(toPlayer, 0) << "a level runs no battle manager to ask";
}

}  // namespace
}  // namespace wf::test
