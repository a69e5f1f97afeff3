/*
 * Checks how hits and healing on a car turn into health, fires, health bars, camera shake and
 * take-down credit. Each test opens a scene built from a JSON car template, calls the health
 * component directly, and reads the result from the component and from scene objects at fixed
 * paths. The scene name lives in the shared game manager and is set before Open, because the
 * set-up that runs on opening depends on it: "GamePlay" restores full health and decides whose car
 * it is, while "MainMenu" leaves the template values alone.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "combat/HealthPlayer.h"
#include "platform/ui/FillImage.h"
#include "platform/vehicles/CameraShake.h"
#include "tests/support/CombatFixture.h"

namespace wf::test {
namespace {

// One row of the table. The hits land in order, because the fires depend on the health after each
// hit and not just on the final value.
struct HealthCase {
    const char* label;
    int startingHealth;
    std::vector<float> hits;
    int heal;  // applied after the hits; 0 for none
    int health;
    // Expected state at the end, so a small fire that was swapped for the large one counts as
    // false here.
    bool smallFire;
    bool largeFire;
    bool destroyed;
    friend void PrintTo(const HealthCase& c, std::ostream* os) { *os << c.label; }
};

class HealthBandsTest : public CombatFixture, public ::testing::WithParamInterface<HealthCase> {
  protected:
    // Opens a computer-driven car, whose own bar follows its health; the player's car would leave
    // that bar untouched.
    SceneObject& OpenCar(int startingHealth) {
        CustomGameManager::Instance().sceneName = "GamePlay";
        Open({{"objects", {CarTemplate("Car", true, startingHealth)}}});
        return At("/Car");
    }
};

TEST_P(HealthBandsTest, HitsAndHealingLeaveTheHealthFiresAndBar) {
    const HealthCase& c = GetParam();
    SceneObject& car = OpenCar(c.startingHealth);
    HealthPlayer& health = Health(car);
    for (float hit : c.hits) health.ApplyDamagPlayer(hit, "s");
    if (c.heal > 0) health.AddHealth(c.heal);
    EXPECT_EQ(health.CurrentHealth, c.health);
    EXPECT_EQ(At("/Car/SmallFire").ActiveSelf(), c.smallFire);
    EXPECT_EQ(At("/Car/LargeFire").ActiveSelf(), c.largeFire);
    // The component's own flag must agree with the fire object in the scene, also after the swap
    // to the large fire.
    EXPECT_EQ(health.SmallFireBurning(), c.smallFire);
    EXPECT_EQ(health.IsToDestroy(), c.destroyed);
    EXPECT_EQ(car.IsDestroying(), c.destroyed);
    // The starting health is the full value, so 25 left of 35 must show as 25/35, and healing has
    // to move the bar as well.
    EXPECT_FLOAT_EQ(At("/Car/Bar").Get<FillImage>()->fill,
                    static_cast<float>(c.health) / static_cast<float>(c.startingHealth));
}

// Hits lose their fraction: 7.9 takes 7, and 49.99 from 50 leaves 1. A hit that ends at 16 to 29
// lights the small fire, even one of 0.5 that takes nothing. Ending at 1 to 9 swaps in the large
// fire, but only if the small one already burns: 35 - 10 - 20 = 5 swaps, 35 - 30 = 5 lights
// nothing. Values of 10 to 15 change no fire, and healing puts none out. The 1e12 hit is far
// beyond the int range, so it has to be limited before it can become a whole number.
INSTANTIATE_TEST_SUITE_P(
    Table, HealthBandsTest,
    ::testing::Values(
        HealthCase{"FractionDropped", 100, {7.9f}, 0, 93, false, false, false},
        HealthCase{"BelowOneRemovesNothing", 100, {0.9f}, 0, 100, false, false, false},
        HealthCase{"TwentyFiveLightsSmall", 35, {10}, 0, 25, true, false, false},
        HealthCase{"ThenFiveSwapsToLarge", 35, {10, 20}, 0, 5, false, true, false},
        HealthCase{"StraightPastBothBandsLightsNothing", 35, {30}, 0, 5, false, false, false},
        HealthCase{
            "FromAboveSixteenIntoOneToNineLightsNothing", 100, {95}, 0, 5, false, false, false},
        HealthCase{"TwelveLeavesSmallAlone", 40, {20, 8}, 0, 12, true, false, false},
        HealthCase{"SixteenLightsSmall", 46, {30}, 0, 16, true, false, false},
        HealthCase{"FifteenLightsNothing", 45, {30}, 0, 15, false, false, false},
        HealthCase{"ThirtyLightsNothing", 31, {1}, 0, 30, false, false, false},
        HealthCase{"HitBelowOneAtTwentyNineLightsSmall", 29, {0.5f}, 0, 29, true, false, false},
        HealthCase{"TenLeavesSmallAlone", 40, {15, 15}, 0, 10, true, false, false},
        HealthCase{"NineSwapsToLarge", 40, {15, 16}, 0, 9, false, true, false},
        HealthCase{"HealingCapsAtFull", 100, {20}, 50, 100, false, false, false},
        HealthCase{"HealingKeepsSmallFire", 100, {75}, 30, 55, true, false, false},
        HealthCase{"HealingKeepsLargeFire", 40, {15, 16}, 30, 39, false, true, false},
        HealthCase{"JustUnderTheHealthLeavesOne", 50, {49.99f}, 0, 1, false, false, false},
        HealthCase{"ExactlyTheHealthDestroys", 50, {50}, 0, 0, false, false, true},
        HealthCase{"OverkillStopsAtZero", 20, {1e12f}, 0, 0, false, false, true}),
    [](const ::testing::TestParamInfo<HealthCase>& p) { return std::string(p.param.label); });

TEST_F(CombatFixture, SetUpRestoresFullHealthEachTimeTheCarIsShownInAMatch) {
    CustomGameManager::Instance().sceneName = "GamePlay";
    json car = CarTemplate("Car", true, 80);
    // A current health below the full 80 makes the restore visible; equal values would pass
    // without any set-up.
    car["components"][0]["CurrentHealth"] = 12;
    Open({{"objects", {car}}});
    HealthPlayer& health = Health(At("/Car"));
    EXPECT_EQ(health.CurrentHealth, 80);
    EXPECT_TRUE(health.IsDestroyed) << "not counted yet";
    health.ApplyDamagPlayer(30, "s");
    // Hiding and showing the car runs the set-up again, which must bring the 50 left after the hit
    // back to 80.
    At("/Car").SetActive(false);
    At("/Car").SetActive(true);
    EXPECT_EQ(health.CurrentHealth, 80);
}

TEST_F(CombatFixture, MenuCarsKeepTheirTemplateValuesAndCountAsComputerCars) {
    CustomGameManager::Instance().sceneName = "MainMenu";
    json car = CarTemplate("Car", false, 80);
    // Half of full health, so a set-up that ran by mistake would show up as 80.
    car["components"][0]["CurrentHealth"] = 40;
    Open({{"objects", {car}}});
    HealthPlayer& health = Health(At("/Car"));
    EXPECT_EQ(health.CurrentHealth, 40);
    EXPECT_FALSE(health.IsDestroyed);
    EXPECT_FALSE(health.IsPlayerCar()) << "no driver, but the set-up was skipped";
    EXPECT_FALSE(Logged("PlayerCar"));
    // 40 - 10 = 30 of 80. With the set-up skipped the car does not count as the player's, so the
    // hit goes to its own bar.
    health.ApplyDamagPlayer(10, "s");
    EXPECT_FLOAT_EQ(At("/Car/Bar").Get<FillImage>()->fill, 30.0f / 80.0f) << "its own bar";
}

TEST_F(CombatFixture, ACarWithoutComputerDriverIsThePlayersAndLeavesItsOwnBarAlone) {
    CustomGameManager::Instance().sceneName = "GamePlay";
    Open({{"objects", {CarTemplate("Car", false, 100)}}});
    HealthPlayer& health = Health(At("/Car"));
    EXPECT_TRUE(health.IsPlayerCar());
    EXPECT_TRUE(Logged("PlayerCar"));
    EXPECT_TRUE(Logged("HH"));
    health.ApplyDamagPlayer(40, "AI");
    EXPECT_EQ(health.CurrentHealth, 60);
    EXPECT_FLOAT_EQ(At("/Car/Bar").Get<FillImage>()->fill, 1.0f)
        << "the car's own bar is not the player's";
}

// The bar starts at 0.25 so that filling it at set-up can be told from leaving it alone. The hit
// then leaves 60 of 80, which is 0.75, while the bar on the car stays full.
TEST_F(CombatFixture, ThePlayersCarFillsTheInterfacesBar) {
    CustomGameManager::Instance().sceneName = "GamePlay";
    Open({{"objects",
           {{{"name", "PlayerHP"}, {"components", {{{"type", "FillImage"}, {"fill", 0.25}}}}},
            {{"name", "UI"}, {"components", {{{"type", "UIManager"}, {"PlayerHP", "/PlayerHP"}}}}},
            CarTemplate("Car", false, 80)}}});
    FillImage& bar = *At("/PlayerHP").Get<FillImage>();
    EXPECT_FLOAT_EQ(bar.fill, 1.0f) << "filled at set-up";
    EXPECT_TRUE(Logged("PlayerHP")) << "the bar's object name";
    Health(At("/Car")).ApplyDamagPlayer(20, "AI");
    EXPECT_FLOAT_EQ(bar.fill, 0.75f);
    EXPECT_FLOAT_EQ(At("/Car/Bar").Get<FillImage>()->fill, 1.0f);
}

TEST_F(CombatFixture, OnlyAnEnemyCarsBarTurnsRedOnFirstRun) {
    CustomGameManager::Instance().sceneName = "GamePlay";
    for (const char* tag : {"EnemyCars", "MyCars", "Player"}) {
        Open({{"objects", {CarTemplate("Car", true, 100)}}});
        At("/Car").tag = tag;  // as a spawner re-tags a car right after creating it
        // The colour is chosen in the first frame and not on opening, so the tag given in between
        // is the one that counts.
        Run(1.0f / 60.0f);
        const Color expected = std::string(tag) == "EnemyCars" ? Color::Red() : Color::White();
        EXPECT_EQ(At("/Car/Bar").Get<FillImage>()->color, expected) << tag;
    }
}

TEST_F(CombatFixture, OnlyHitsOnThePlayersCarShakeTheCameraAndHarderHitsHarder) {
    CustomGameManager::Instance().sceneName = "GamePlay";
    Open({{"objects", {CarTemplate("Player", false, 100), CarTemplate("Rival", true, 100)}}});
    // A reference to the running service, so each later Strength() call reads the current shake.
    const CameraShake& shake = Service<CameraShake>();
    Health(At("/Rival")).ApplyDamagPlayer(15, "MyMonster");
    EXPECT_EQ(shake.Strength(), 0.0f) << "a rival's hit is not the player's to feel";
    Health(At("/Player")).ApplyDamagPlayer(0.5f, "AI");
    EXPECT_EQ(shake.Strength(), 0.0f) << "a hit that takes no health";
    Health(At("/Player")).ApplyDamagPlayer(5, "AI");
    const float light = shake.Strength();
    // Lets the first shake run out, so that the next reading comes from the 15-point hit alone.
    Service<CameraShake>().Advance(CameraShake::kSeconds);
    Health(At("/Player")).ApplyDamagPlayer(15, "AI");
    EXPECT_GT(light, 0.0f);
    EXPECT_GT(shake.Strength(), light) << "15 points shake harder than 5";
    // This hit comes last because a dying car ignores further hits. 80 health is left at this
    // point, so 500 is lethal.
    Health(At("/Player")).ApplyDamagPlayer(500, "AI");
    EXPECT_FLOAT_EQ(shake.Strength(), 1.0f) << "the lethal hit shakes too, at full strength";
}

// The second hit repeats the attacker, which would count the kill twice; the third comes under
// another name, which would replace the credit. Both must be ignored once the first hit has
// brought the health to zero.
TEST_F(CombatFixture, ASecondHitOnADyingCarChangesNothing) {
    CustomGameManager::Instance().sceneName = "GamePlay";
    Open({{"objects", {CarTemplate("Car", true, 100)}}});
    At("/Car").tag = "EnemyCars";
    HealthPlayer& health = Health(At("/Car"));
    health.ApplyDamagPlayer(150, "MyMonster");
    health.ApplyDamagPlayer(150, "MyMonster");
    health.ApplyDamagPlayer(150, "s");
    EXPECT_EQ(TakeDowns(), 1) << "one kill, one take-down";
    EXPECT_EQ(health.AttackerName(), "MyMonster") << "the lethal blow keeps its credit";
    EXPECT_EQ(CustomGameManager::Instance().destroyedCars, 1);
}

TEST_F(CombatFixture, TakeDownCountStopsAtItsLargestValueInsteadOfWrapping) {
    CustomGameManager::Instance().sceneName = "GamePlay";
    // The largest 32-bit signed value, stored before the kill, so that adding one more would
    // overflow.
    Service<SavedStore>().SetInt("TakeDown", 2147483647);
    Open({{"objects", {CarTemplate("Car", true, 10)}}});
    At("/Car").tag = "EnemyCars";
    Health(At("/Car")).ApplyDamagPlayer(50, "MyMonster");
    EXPECT_EQ(TakeDowns(), 2147483647);
}

}  // namespace
}  // namespace wf::test
