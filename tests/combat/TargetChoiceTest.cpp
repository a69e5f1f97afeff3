/*
 * Checks which object a computer driver is sent after, and when it decides. Most tests open a
 * match, pick a driver by side and call TargetChooser::Choose directly, repeating the draw where
 * the result is random; the others let game time run and read targetChase and targetTag from the
 * driver's own controller. The chooser depends on shared state, namely the battle mode, the
 * running mode's manager and the cars in the scene, so a test sets these up before it draws.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "combat/AICarController.h"
#include "combat/CarController.h"
#include "combat/PlayerAutopilot.h"
#include "combat/TargetChooser.h"
#include "tests/support/CombatFixture.h"

namespace wf::test {
namespace {

class TargetChoiceTest : public CombatFixture {
  protected:
    /// Every target drawn for `car` in `draws` choices, with the tags that came with them.
    std::map<SceneObject*, std::set<std::string>> Draw(const SceneObject& car, int draws = 200) {
        std::map<SceneObject*, std::set<std::string>> seen;
        for (int i = 0; i < draws; ++i) {
            const auto choice = TargetChooser::Choose(car);
            // Stops at the first empty choice, so a failing chooser is reported once rather than
            // 200 times; the map returned then holds what was drawn up to that point.
            if (!choice) {
                ADD_FAILURE() << "no choice";
                break;
            }
            // Repeated draws collapse into one entry. The keys are therefore the distinct targets,
            // and a set with two tags would reveal a target that came under different tags.
            seen[choice->target].insert(choice->tag);
        }
        return seen;
    }
    static std::set<SceneObject*> Keys(const std::map<SceneObject*, std::set<std::string>>& seen) {
        std::set<SceneObject*> keys;
        for (const auto& [target, tags] : seen) keys.insert(target);
        return keys;
    }
    static std::set<SceneObject*> AsSet(const std::vector<SceneObject*>& cars) {
        return {cars.begin(), cars.end()};
    }
};

TEST_F(TargetChoiceTest, DeathMatchDriversDrawAnyCarOfTheOtherSide) {
    OpenMatch("DeathMatch", 6);
    const auto enemies = Team("DeathMatch", "Enemy");
    const auto mine = Team("DeathMatch", "Mine");
    ASSERT_EQ(enemies.size(), 3u);
    ASSERT_EQ(mine.size(), 3u);

    // With three equally likely enemies, the chance that 200 draws miss one of them is below
    // 1e-34, so a missing key means a car was left out, not bad luck.
    const auto byTeammate = Draw(*ComputerCar("DeathMatch", "Mine"));
    EXPECT_EQ(Keys(byTeammate), AsSet(enemies)) << "uniform over all enemies";
    for (const auto& [target, tags] : byTeammate)
        EXPECT_EQ(tags, std::set<std::string>{"EnemyCars"});

    const auto byEnemy = Draw(*enemies[0]);
    EXPECT_EQ(Keys(byEnemy), AsSet(mine)) << "the player's car is one of them";
    EXPECT_TRUE(byEnemy.contains(Service<PlayerVehicle>().Current()));
    for (const auto& [target, tags] : byEnemy) EXPECT_EQ(tags, std::set<std::string>{"MyCars"});

    enemies[0]->tag = "Player";  // any driver that is not "MyCars" goes for the player's team
    EXPECT_EQ(Keys(Draw(*enemies[0])), AsSet(mine));
}

TEST_F(TargetChoiceTest, CaptureTheFlagDriversOfBothSidesAllChaseTheCapturePoint) {
    OpenMatch("CaptureTheFlag", 6);
    Run(5.05f);
    // Counts the drivers checked. Without it the test would also pass if the teams came back
    // empty. The player's car has no AICarController and is skipped, so six cars give five
    // drivers.
    int drivers = 0;
    for (const char* side : {"Mine", "Enemy"}) {
        for (SceneObject* car : Team("CaptureTheFlag", side)) {
            auto* driver = car->Get<AICarController>();
            if (!driver) continue;
            ++drivers;
            EXPECT_EQ(driver->targetChase.Get(), &At("/Flag")) << car->tag;
            EXPECT_EQ(driver->targetTag, "CHASEPOINT");
        }
    }
    EXPECT_EQ(drivers, 5);
}

TEST_F(TargetChoiceTest, AFreeForAllDriverDrawsFromEveryCarItselfIncluded) {
    OpenMatch("FreeForAll", 3);
    const auto field = Team("FreeForAll", "Enemy");
    ASSERT_EQ(field.size(), 4u) << "three opponents and the player";
    SceneObject& driver = *ComputerCar("FreeForAll", "Enemy");
    const auto seen = Draw(driver);
    EXPECT_EQ(Keys(seen), AsSet(field));
    EXPECT_TRUE(seen.contains(&driver));
    for (const auto& [target, tags] : seen) EXPECT_EQ(tags, std::set<std::string>{"EnemyCars"});
}

TEST_F(TargetChoiceTest, OutsideTheBattleModesOneDrawInFiveGoesForAPlayerTaggedCar) {
    // Set by hand instead of through OpenMatch, so that no battle mode applies to the draws below.
    CustomGameManager::Instance().battleMode = "Career";
    CustomGameManager::Instance().sceneName = "GamePlay";
    Open({{"objects",
           {{{"name", "Point"}, {"tag", "CHASEPOINT"}},
            {{"name", "Hero"}, {"tag", "Player"}},
            {{"name", "Driver"}, {"tag", "EnemyCars"}}}}});
    int forPlayer = 0;
    const int draws = 1000;
    for (int i = 0; i < draws; ++i) {
        const auto choice = TargetChooser::Choose(At("/Driver"));
        ASSERT_TRUE(choice);
        const bool player = choice->tag == "Player";
        // Tag and target must agree: a "Player" draw that returned the chase point, or the
        // reverse, fails here even if the proportions are right.
        EXPECT_EQ(choice->target, player ? &At("/Hero") : &At("/Point"));
        forPlayer += player ? 1 : 0;
    }
    // One in five of 1000 draws is 200, with a standard deviation of about 12.6, so a margin of 40
    // is a little over three deviations on either side.
    EXPECT_NEAR(forPlayer, draws / 5.0, 40.0);

    At("/Hero").SetActive(false);  // only active objects are found by their tag
    // A draw for the player now finds nobody and gives no choice instead of falling back to the
    // chase point. That is expected 40 times in 200, and the bounds lie about five deviations or
    // more away.
    int none = 0;
    for (int i = 0; i < 200; ++i) none += TargetChooser::Choose(At("/Driver")) ? 0 : 1;
    EXPECT_GT(none, 10);
    EXPECT_LT(none, 80);
}

TEST_F(TargetChoiceTest, WithoutACandidateTheDriverKeepsItsTargetAndTriesAgainInFiveSeconds) {
    OpenMatch("DeathMatch", 4);
    SceneObject& teammate = *ComputerCar("DeathMatch", "Mine");
    auto& driver = *teammate.Get<AICarController>();
    // Values that a DeathMatch choice would not produce, so finding them again proves that the
    // failed choice left both fields alone.
    driver.targetChase = &At("/Points/E3");
    driver.targetTag = "earlier";
    for (SceneObject* enemy : Team("DeathMatch", "Enemy")) GetScene().Destroy(*enemy);
    // The frame lets the destroyed enemies leave the scene before the driver is asked to choose.
    Run(1.0f / 60.0f);
    driver.UpdateTargetTag();
    EXPECT_EQ(driver.targetChase.Get(), &At("/Points/E3"));
    EXPECT_EQ(driver.targetTag, "earlier");

    // Brings back one enemy. With a single candidate the random draw has a known result, which
    // front() names below.
    DMManager::Instance->SpawnNewCar(true, false);
    Run(5.05f);
    EXPECT_EQ(driver.targetTag, "EnemyCars") << "the next try finds the new enemy";
    EXPECT_EQ(driver.targetChase.Get(), Team("DeathMatch", "Enemy").front());
}

TEST_F(TargetChoiceTest, NoRunningManagerOrNoCapturePointGivesNoChoice) {
    OpenMatch("CaptureTheFlag", 4);
    SceneObject& car = *ComputerCar("CaptureTheFlag", "Enemy");
    // Clears the manager's reference while the /Flag object stays in the scene, so the empty
    // result shows that the capture point is taken from the manager.
    CTFManager::Instance->flag.Reset();
    EXPECT_FALSE(TargetChooser::Choose(car));
    CustomGameManager::Instance().battleMode = "DeathMatch";  // a mode whose manager is not running
    EXPECT_FALSE(TargetChooser::Choose(car));
}

TEST_F(TargetChoiceTest, DriversChooseFiveSecondsAfterTheyStartAndEveryFiveSecondsOfGameTime) {
    OpenMatch("CaptureTheFlag", 4);
    auto& driver = *ComputerCar("CaptureTheFlag", "Enemy")->Get<AICarController>();
    // 4.9 and then 0.15 seconds bracket the first choice at five seconds, leaving a little room
    // for the length of a frame.
    Run(4.9f);
    EXPECT_FALSE(driver.targetChase)
        << "the template gives no target: it brakes until the first choice";
    Run(0.15f);
    EXPECT_EQ(driver.targetChase.Get(), &At("/Flag"));

    // Points the manager at another object so that the next choice can be told from the last one.
    CTFManager::Instance->flag = &At("/Points/P");
    engine_->Clock().SetTimeScale(0.0f);
    Run(10.0f);
    EXPECT_EQ(driver.targetChase.Get(), &At("/Flag")) << "paused time does not count";
    engine_->Clock().SetTimeScale(1.0f);
    // Game time stands at 5.05 seconds here, since the pause added none. This run takes it to 9.85
    // and the next to 10.05, on either side of the second choice at 10.
    Run(4.8f);
    EXPECT_EQ(driver.targetChase.Get(), &At("/Flag"));
    Run(0.2f);
    EXPECT_EQ(driver.targetChase.Get(), &At("/Points/P"));
}

TEST_F(TargetChoiceTest, TheAutopilotChoosesAsATeammateWouldAndLeavesTheCarThePlayers) {
    // The autopilot sits in the player's template here, so it is there before any set-up runs.
    engine_->AddSceneSetup([this](Scene& s) {
        json pilot = CarTemplate("Player0", false);
        pilot["components"].push_back({{"type", "PlayerAutopilot"}});
        engine_->Loader().LoadTemplateJson(s, "Player0", pilot);
    });
    OpenMatch("DeathMatch", 6);
    SceneObject& player = *Service<PlayerVehicle>().Current();
    ASSERT_NE(player.Get<PlayerAutopilot>(), nullptr);
    EXPECT_EQ(player.Get<AICarController>(), nullptr);
    EXPECT_TRUE(Health(player).IsPlayerCar());
    EXPECT_EQ(player.Get<CarController>()->MyName(), "MyMonster");
    EXPECT_EQ(player.Get<PlayerAutopilot>()->_AIType, AIType::ChaseTarget);

    const auto seen = Draw(player);
    EXPECT_EQ(Keys(seen), AsSet(Team("DeathMatch", "Enemy")));
    // Passes the autopilot's first timed choice. Its target is a random enemy, so the checks below
    // compare the tag and not a particular car.
    Run(5.05f);
    const auto& pilot = *player.Get<PlayerAutopilot>();
    EXPECT_EQ(pilot.targetTag, "EnemyCars");
    EXPECT_EQ(pilot.targetChase->tag, "EnemyCars");
}

}  // namespace
}  // namespace wf::test
