/*
 * Follows a car's loss from the lethal blow to the score, the replacement and the wreck, in all
 * three battle modes. The table-driven test opens a match, picks a victim, deals the blow and
 * compares scores and team sizes before and after one frame, then waits for the player's car to be
 * there. Take-downs are counted during the blow itself, while the scoring and the replacement
 * follow in the teardown at the end of the frame. The single tests after the table cover losses
 * that must not score and the summary counts.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/support/CombatFixture.h"

namespace wf::test {
namespace {

// The last kind is a computer car from the enemy container whose tag is changed to "Player", so
// that tag and container disagree.
enum class Victim { PlayersCar, Teammate, Enemy, TaggedPlayer };

// One row of the table: the match, who is hit and by whom, then the totals expected after one
// frame. The two change fields are differences in team size, and the points are final scores,
// since a match starts at 0.
struct ScoringCase {
    const char* label;
    const char* mode;
    Victim victim;
    const char* attacker;
    int myPoints;
    int enemyPoints;
    int mineChange;   // cars under the player's team container, after the teardown
    int enemyChange;  // cars under the enemy container (a replacement makes up for the loss)
    int takeDowns;
    int destroyedCars;
    const char* logLine;  // "" when none is expected
    // Found by GoogleTest through argument lookup, so a failing case prints its label and not its
    // raw bytes.
    friend void PrintTo(const ScoringCase& c, std::ostream* os) { *os << c.label; }
};

class DestructionScoringTest : public CombatFixture,
                               public ::testing::WithParamInterface<ScoringCase> {
  protected:
    // Death Match and Capture The Flag with 4 cars: 2 enemies, 1 teammate and the player. Free For
    // All with 2 opponents: 3 cars tagged "EnemyCars" under the enemy container.
    SceneObject& Pick(const ScoringCase& c) {
        const bool ffa = std::string(c.mode) == "FreeForAll";
        switch (c.victim) {
            case Victim::PlayersCar:
                return *Service<PlayerVehicle>().Current();
            case Victim::Teammate:
                if (ffa) {  // no teams in Free For All: a car carrying the tag anyway
                    SceneObject& car = *ComputerCar(c.mode, "Enemy");
                    // Retagged after the match has started, so the car still belongs to the enemy
                    // container and is counted there.
                    car.tag = "MyCars";
                    return car;
                }
                return *ComputerCar(c.mode, "Mine");
            case Victim::Enemy:
                return *ComputerCar(c.mode, "Enemy");
            case Victim::TaggedPlayer:
                // Leaves the switch for the retagging below, which also gives the compiler a
                // return on every path.
                break;
        }
        SceneObject& car = *ComputerCar(c.mode, "Enemy");
        car.tag = "Player";
        return car;
    }
};

TEST_P(DestructionScoringTest, TheLossScoresAsksForAReplacementAndLeavesAWreck) {
    const ScoringCase& c = GetParam();
    // The number means opponents in Free For All but all cars in the team modes, hence 2 or 4.
    OpenMatch(c.mode, std::string(c.mode) == "FreeForAll" ? 2 : 4);
    TeamMatchManager& manager = Manager(c.mode);
    SceneObject& car = Pick(c);
    // Position and team sizes are taken now because the car is gone after the next frame, and its
    // reference must not be used from then on.
    const Vec3 where = car.placement.Position();
    const std::size_t mine = Team(c.mode, "Mine").size();
    const std::size_t enemies = Team(c.mode, "Enemy").size();

    // Far above any car's health here, so a single hit is lethal.
    Health(car).ApplyDamagPlayer(500.0f, c.attacker);
    EXPECT_EQ(TakeDowns(), c.takeDowns) << "counted at the lethal blow";
    Run(1.0f / 60.0f);  // the car goes at the end of the frame, and the teardown runs then

    EXPECT_EQ(manager.myTeamScore, c.myPoints);
    EXPECT_EQ(manager.enemyTeamScore, c.enemyPoints);
    EXPECT_EQ(CustomGameManager::Instance().destroyedCars, c.destroyedCars);
    // Converted to int because a change can be negative. In Death Match the player's side has 2
    // cars: losing the player leaves 1, a change of -1, while a lost teammate is replaced at once
    // and gives 0.
    EXPECT_EQ(static_cast<int>(Team(c.mode, "Mine").size()), static_cast<int>(mine) + c.mineChange);
    EXPECT_EQ(static_cast<int>(Team(c.mode, "Enemy").size()),
              static_cast<int>(enemies) + c.enemyChange);
    const bool playerLost = c.victim == Victim::PlayersCar;
    EXPECT_EQ(Service<PlayerVehicle>().Current() == nullptr, playerLost)
        << "the player's car comes back after 3 s only";

    const auto wrecks = RootsNamed("Wreck");
    ASSERT_EQ(wrecks.size(), 1u);
    // Exact equality is meant: the wreck takes over the car's position from before the blow.
    EXPECT_EQ(wrecks[0]->placement.Position(), where);
    // A wreck under a team container would be counted as one of its cars.
    EXPECT_EQ(wrecks[0]->Parent(), nullptr);
    if (*c.logLine) {
        EXPECT_TRUE(Logged(c.logLine)) << c.logLine;
    }

    // Starts one frame after the loss and so ends past the 3 s wait. In rows with another victim
    // the player's car has simply stayed at its point.
    Run(3.05f);
    ASSERT_NE(Service<PlayerVehicle>().Current(), nullptr) << "the player's car is back";
    EXPECT_EQ(Service<PlayerVehicle>().Current()->placement.Position(),
              At("/Points/P").placement.Position());
}

constexpr const char* kDM = "DeathMatch";
constexpr const char* kCTF = "CaptureTheFlag";
constexpr const char* kFFA = "FreeForAll";

// In the team modes a loss gives the other side 5 points in Death Match and 3 in Capture The Flag,
// whoever struck. In Free For All only an enemy-tagged car destroyed by "MyMonster" gives points.
// Take-downs depend on the attacker's name alone, so even a car tagged "Player" counts as one. A
// victim tagged "Player" scores nothing, is not replaced and is left out of destroyedCars. The
// Free For All player is one of the enemy container's cars, hence the -1 there.
INSTANTIATE_TEST_SUITE_P(
    Table, DestructionScoringTest,
    ::testing::Values(
        ScoringCase{"DMPlayer", kDM, Victim::PlayersCar, "s", 0, 5, -1, 0, 0, 1, ""},
        ScoringCase{"DMTeammate", kDM, Victim::Teammate, "s", 0, 5, 0, 0, 0, 1, ""},
        ScoringCase{"DMEnemyByPlayer", kDM, Victim::Enemy, "MyMonster", 5, 0, 0, 0, 1, 1, ""},
        ScoringCase{"DMEnemyByComputer", kDM, Victim::Enemy, "s", 5, 0, 0, 0, 0, 1, ""},
        ScoringCase{"DMTaggedPlayer", kDM, Victim::TaggedPlayer, "MyMonster", 0, 0, 0, -1, 1, 0,
                    ""},
        ScoringCase{"CTFPlayer", kCTF, Victim::PlayersCar, "AI", 0, 3, -1, 0, 0, 1, ""},
        ScoringCase{"CTFTeammate", kCTF, Victim::Teammate, "s", 0, 3, 0, 0, 0, 1, ""},
        ScoringCase{"CTFEnemyByPlayer", kCTF, Victim::Enemy, "MyMonster", 3, 0, 0, 0, 1, 1, ""},
        ScoringCase{"CTFTaggedPlayer", kCTF, Victim::TaggedPlayer, "s", 0, 0, 0, -1, 0, 0, ""},
        ScoringCase{"FFAPlayer", kFFA, Victim::PlayersCar, "s", 0, 0, 0, -1, 0, 1,
                    "Player Car Destroyed"},
        ScoringCase{"FFAEnemyByPlayer", kFFA, Victim::Enemy, "MyMonster", 5, 0, 0, 0, 1, 1,
                    "Other Car Destroyed"},
        ScoringCase{"FFAEnemyByComputer", kFFA, Victim::Enemy, "s", 0, 0, 0, 0, 0, 1, "FFA"},
        ScoringCase{"FFAAttackerNameIsCaseSensitive", kFFA, Victim::Enemy, "mymonster", 0, 0, 0, 0,
                    0, 1, "FFA"},
        ScoringCase{"FFATeamTag", kFFA, Victim::Teammate, "MyMonster", 0, 0, 0, -1, 1, 1, "FFA"},
        ScoringCase{"FFATaggedPlayer", kFFA, Victim::TaggedPlayer, "MyMonster", 0, 0, 0, -1, 1, 0,
                    "FFA"}),
    [](const ::testing::TestParamInfo<ScoringCase>& p) { return std::string(p.param.label); });

// All three losses fall in the same frame, so they must not overwrite each other. The player is
// counted apart from the team, which is why destroyedMyTeam is 1 and not 2.
TEST_F(CombatFixture, LossesAreCountedPerSideForTheMatchSummary) {
    OpenMatch("DeathMatch", 4);
    Health(*ComputerCar("DeathMatch", "Enemy")).ApplyDamagPlayer(500, "s");
    Health(*ComputerCar("DeathMatch", "Mine")).ApplyDamagPlayer(500, "s");
    Health(*Service<PlayerVehicle>().Current()).ApplyDamagPlayer(500, "s");
    Run(1.0f / 60.0f);
    const MatchStats& stats = Service<MatchStats>();
    EXPECT_EQ(stats.destroyedEnemyTeam, 1);
    EXPECT_EQ(stats.destroyedMyTeam, 1);
    EXPECT_EQ(stats.destroyedPlayer, 1);
}

TEST_F(CombatFixture, ACarRemovedWithoutLethalDamageScoresNothingAndLeavesNoWreck) {
    OpenMatch("DeathMatch", 4);
    SceneObject& enemy = *ComputerCar("DeathMatch", "Enemy");
    // Leaves the car alive but with an attacker on record, so a teardown that looked just at the
    // attacker would wrongly score.
    Health(enemy).ApplyDamagPlayer(40, "MyMonster");
    GetScene().Destroy(enemy);
    Run(1.0f / 60.0f);
    EXPECT_EQ(DMManager::Instance->myTeamScore, 0);
    // One of the two enemies is left.
    EXPECT_EQ(Team("DeathMatch", "Enemy").size(), 1u) << "not replaced";
    EXPECT_TRUE(RootsNamed("Wreck").empty());
    EXPECT_EQ(Service<MatchStats>().destroyedEnemyTeam, 0);
}

TEST_F(CombatFixture, CarsLeavingWithTheirSceneScoreNothing) {
    OpenMatch("FreeForAll", 2);
    Health(*ComputerCar("FreeForAll", "Enemy")).ApplyDamagPlayer(40, "MyMonster");
    // Drops what the match has logged so far, so a line found below can only come from the change
    // of scene.
    log_->Clear();
    // Opening another scene tears down the match with all its cars, the damaged one included.
    Open({{"objects", json::array({{{"name", "Empty"}}})}});
    for (const std::string& line : log_->Lines()) EXPECT_NE(line, "FFA") << "a teardown scored";
    EXPECT_EQ(CustomGameManager::Instance().destroyedCars, 0);
    EXPECT_EQ(TakeDowns(), 0);
}

TEST_F(CombatFixture, AfterTheMatchEndedALossIsNeitherScoredNorReplaced) {
    OpenMatch("DeathMatch", 4);
    // Must come before the blow, because the teardown that follows it has to find the match
    // already over.
    DMManager::Instance->EnableEndDialog();
    Health(*ComputerCar("DeathMatch", "Enemy")).ApplyDamagPlayer(500, "MyMonster");
    Run(1.0f / 60.0f);
    EXPECT_EQ(DMManager::Instance->myTeamScore, 0);
    EXPECT_EQ(Team("DeathMatch", "Enemy").size(), 1u);
    EXPECT_EQ(RootsNamed("Wreck").size(), 1u) << "the wreck is left all the same";
    // Counted at the blow and not in the teardown, so the end of the match does not hold it back.
    EXPECT_EQ(TakeDowns(), 1);
}

}  // namespace
}  // namespace wf::test
