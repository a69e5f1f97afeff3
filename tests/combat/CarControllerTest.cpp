/*
 * Checks what a car's controller sets up when the car is created, how it copes with a car that has
 * no parts, and how the player's car and the direction arrow find each other. The first two tests
 * build small scenes from car templates and set the game manager's fields before opening them. The
 * arrow tests open whole matches and let frames run, since the arrow has to follow the player's
 * car through its loss and return.
 */
#include <gtest/gtest.h>

#include "battle/PlayerDirectionArrow.h"
#include "combat/CarController.h"
#include "platform/physics/PhysicalBody.h"
#include "tests/support/CombatFixture.h"

namespace wf::test {
namespace {

TEST_F(CombatFixture, ACarIsTaggedPlayerWhenCreatedAndKnowsItsBodyAndParts) {
    CustomGameManager::Instance().sceneName = "GamePlay";
    json car = CarTemplate("Car", true, 100, 3);
    // Starts with a different tag, so the "Player" expected below can only have been set while the
    // car was created.
    car["tag"] = "EnemyCars";
    car["components"].push_back({{"type", "PhysicalBody"}});
    Open({{"objects", {car}}});
    SceneObject& o = At("/Car");
    EXPECT_EQ(o.tag, "Player");
    const auto& rules = *o.Get<CarController>();
    EXPECT_EQ(rules.rigid.Get(), o.Get<PhysicalBody>());
    ASSERT_EQ(rules.deformableMeshFilters.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Order matters as well as number: entry i must be Part i.
        EXPECT_EQ(rules.deformableMeshFilters[static_cast<std::size_t>(i)].Get(),
                  &At("/Car/Parts/Part" + std::to_string(i)));
    }
}

TEST_F(CombatFixture, ACarWithoutPartsLosesNothingAndReadsNothingOutOfRange) {
    CustomGameManager::Instance().sceneName = "GamePlay";
    CustomGameManager::Instance().battleMode = "DeathMatch";
    // The last argument of 0 gives car A no parts, where the first test asks for 3.
    Open({{"objects", {CarTemplate("A", false, 100, 0), CarTemplate("B", true)}}});
    At("/A").tag = "MyCars";
    At("/B").tag = "EnemyCars";
    auto& rules = *At("/A").Get<CarController>();
    const Contact hard = Touch(At("/A"), At("/B"), {12, 0, 0}, {-1, 0, 0});
    for (int i = 0; i < 3; ++i) rules.CalculateDamage({12, 0, 0}, 1.0f, hard);
    // Indices below and beyond the list must be harmless too.
    rules.DetachPart(-1);
    rules.DetachPart(7);
    // The count reads 1 although there was no part to lose, so do not take it for the number of
    // parts that came off.
    EXPECT_EQ(rules.Detached(), 1);
}

TEST_F(CombatFixture, InCaptureTheFlagThePlayersCarNamesItselfAndTakesTheArrow) {
    OpenMatch("CaptureTheFlag", 4);
    Run(1.0f / 60.0f);
    SceneObject& player = *Service<PlayerVehicle>().Current();
    EXPECT_EQ(player.Get<CarController>()->MyName(), "MyMonster");
    EXPECT_TRUE(Logged("CC"));
    const auto& arrow = *At("/Arrow").Get<PlayerDirectionArrow>();
    EXPECT_EQ(arrow.player.Get(), &player);
    EXPECT_TRUE(At("/Arrow").ActiveSelf());
    EXPECT_TRUE(At("/ArrowImage").ActiveSelf());
    // These names are what damage is credited to, so "MyMonster" must belong to the player's car
    // alone.
    for (SceneObject* car : Team("CaptureTheFlag", "Enemy"))
        EXPECT_EQ(car->Get<CarController>()->MyName(), "s");

    // More than the car's health, so it is destroyed; the player reference must not be used after
    // the next frames.
    Health(player).ApplyDamagPlayer(500, "s");
    Run(0.1f);
    EXPECT_FALSE(At("/Arrow").ActiveSelf()) << "the arrow hides without its car";
    // Together with the 0.1 s above this passes the 3 s the player's car takes to come back.
    Run(3.0f);
    ASSERT_NE(Service<PlayerVehicle>().Current(), nullptr);
    EXPECT_EQ(arrow.player.Get(), Service<PlayerVehicle>().Current())
        << "the new car takes it again";
    EXPECT_TRUE(At("/Arrow").ActiveSelf());
}

TEST_F(CombatFixture, OutsideCaptureTheFlagThereIsNoArrowToTake) {
    OpenMatch("DeathMatch", 4);
    Run(1.0f / 60.0f);
    EXPECT_EQ(Service<PlayerVehicle>().Current()->Get<CarController>()->MyName(), "MyMonster");
    // The arrow object exists in this scene too, so its staying inactive is what shows that no car
    // took it.
    EXPECT_FALSE(At("/Arrow").ActiveSelf());
}

}  // namespace
}  // namespace wf::test
