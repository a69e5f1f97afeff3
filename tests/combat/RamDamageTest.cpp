/*
 * Checks what a collision between cars does: the health it costs, who gets the credit, which body
 * parts fall off and how loud the crash is. Most tests open two sliding cars, give one a speed,
 * build a contact by hand and deliver it to one car, so that car's rules are seen alone; the last
 * test lets real physics produce the touch. The damage is the hitting car's own speed and not the
 * closing speed, so a car must have been driven for a step before its contact is delivered. Battle
 * mode, career flag and tags choose which rule applies, and the first two live in the shared game
 * manager.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "combat/AICarController.h"
#include "combat/CarController.h"
#include "platform/audio/SoundSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicalBody.h"
#include "tests/support/CombatFixture.h"

namespace wf::test {
namespace {

/// A car as a plain sliding box: no friction, no damping, so it keeps the speed it is given.
json SlidingCar(const std::string& name, bool computer, Vec3 position, int health = 100,
                int parts = 5) {
    json car = CarTemplate(name, computer, health, parts);
    car["position"] = {position.x, position.y, position.z};
    car["components"].push_back({{"type", "PhysicalBody"},
                                 {"mass", 1400.0},
                                 {"friction", 0.0},
                                 {"linearDamping", 0.0},
                                 {"angularDamping", 0.0},
                                 {"freezeRotationX", true},
                                 {"freezeRotationY", true},
                                 {"freezeRotationZ", true}});
    car["components"].push_back({{"type", "BoxCollider"}, {"size", {2.0, 1.0, 2.0}}});
    return car;
}

// With its centre at -0.5 and a height of 1 the top lies at y = 0, where the cars, 1 high and
// centred at 0.5, stand.
json Floor() {
    return {{"name", "Floor"},
            {"position", {0.0, -0.5, 0.0}},
            {"scale", {200.0, 1.0, 200.0}},
            {"components", {{{"type", "BoxCollider"}, {"navigation", 1}}}}};
}

// Placed far off the x axis along which the cars slide, so it takes part only in contacts that
// name it.
json Wall() {
    return {{"name", "Wall"},
            {"position", {0.0, 1.0, 40.0}},
            {"scale", {10.0, 2.0, 1.0}},
            {"components", {{{"type", "BoxCollider"}}}}};
}

class RamFixture : public CombatFixture {
  protected:
    /// A at the origin and B 20 m along +x, both resting on the floor, tagged as asked.
    void OpenPair(const std::string& mode, const char* tagA, bool computerA, const char* tagB,
                  bool computerB, int healthB = 100, int partsA = 5) {
        // Mode and scene name come before Open because the cars' set-up uses them.
        CustomGameManager::Instance().battleMode = mode;
        CustomGameManager::Instance().sceneName = "GamePlay";
        Open({{"objects",
               {Floor(), Wall(), SlidingCar("A", computerA, {0, 0.5f, 0}, 100, partsA),
                SlidingCar("B", computerB, {20, 0.5f, 0}, healthB)}}});
        // The template does not take a tag, so the tags are set after opening and before the first
        // step.
        At("/A").tag = tagA;
        At("/B").tag = tagB;
        Run(1.0f / 60.0f);  // bodies exist from this step on; the player's car names itself
    }
    /// Sets A's speed along +x and lets one physics step see it.
    void Drive(const char* path, float speed) {
        At(path).Get<PhysicalBody>()->SetVelocity({speed, 0, 0});
        Run(1.0f / 60.0f);
    }
    // A part that has come off has no parent any more but stays in the car's list. The result
    // holds the list positions in rising order; empty entries are skipped.
    std::vector<int> LooseParts(const char* car) {
        std::vector<int> loose;
        const auto& parts = At(car).Get<CarController>()->deformableMeshFilters;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (parts[i] && !parts[i]->Parent()) loose.push_back(static_cast<int>(i));
        }
        return loose;
    }
};

// The car's own speed and the speed of the touch are separate values, because the first sets the
// damage and the second decides whether the touch counts at all.
struct RamCase {
    const char* label;
    const char* mode;
    const char* tagA;
    bool computerA;
    const char* tagB;
    float speedA;         // m/s of A along +x before the touch
    float relativeSpeed;  // m/s of the touch along the contact normal
    bool useDamage;
    int damageFilter;
    bool withPoints;
    int healthB;  // B's health afterwards, from 100
    friend void PrintTo(const RamCase& c, std::ostream* os) { *os << c.label; }
};

class RamRuleTest : public RamFixture, public ::testing::WithParamInterface<RamCase> {};

TEST_P(RamRuleTest, TheContactRuleDamagesTheTouchedCarBySpeed) {
    const RamCase& c = GetParam();
    // B is computer-driven in each row, while A varies.
    OpenPair(c.mode, c.tagA, c.computerA, c.tagB, true);
    auto& rules = *At("/A").Get<CarController>();
    rules.useDamage = c.useDamage;
    rules.damageFilter = c.damageFilter;
    Drive("/A", c.speedA);
    Contact contact = Touch(At("/A"), At("/B"), {c.relativeSpeed, 0, 0}, {-1, 0, 0});
    if (!c.withPoints) contact.points.clear();
    // Delivered to A alone. In a real touch B would get a contact too and could hurt A by its own
    // rules.
    Deliver(At("/A"), contact);
    EXPECT_EQ(Health(At("/B")).CurrentHealth, c.healthB);
    EXPECT_EQ(Health(At("/A")).CurrentHealth, 100) << "A's own rules never hurt A";
}

// Layer masks with one bit per layer: -1 has all bits set, and 1 has just the bit of layer 0.
constexpr int kAll = -1;
constexpr int kOnlyLayerZero = 1;

// In "DeathMatch" and "CaptureTheFlag" the damage goes between "MyCars" and "EnemyCars", not
// within a side. In "FreeForAll" the touched car must be tagged "EnemyCars", whatever the hitter's
// tag. Both speeds have a lower limit: a touch at 1.9 is ignored, and a hitter at 1.5 deals
// nothing even if the touch is 3. The damage loses its fraction, so 2.5 m/s costs 2 points. Modes
// are compared exactly, so "deathmatch" matches none.
INSTANTIATE_TEST_SUITE_P(
    Table, RamRuleTest,
    ::testing::Values(RamCase{"DMPlayerRamsEnemy", "DeathMatch", "MyCars", false, "EnemyCars", 15,
                              15, true, kAll, true, 85},
                      RamCase{"DMEnemyRamsTeammate", "DeathMatch", "EnemyCars", true, "MyCars", 15,
                              15, true, kAll, true, 85},
                      RamCase{"DMSameSide", "DeathMatch", "MyCars", true, "MyCars", 15, 15, true,
                              kAll, true, 100},
                      RamCase{"DMEnemiesAmongThemselves", "DeathMatch", "EnemyCars", true,
                              "EnemyCars", 15, 15, true, kAll, true, 100},
                      RamCase{"DMUntaggedCar", "DeathMatch", "MyCars", false, "Player", 15, 15,
                              true, kAll, true, 100},
                      RamCase{"CTFEnemyRamsTeammate", "CaptureTheFlag", "EnemyCars", true, "MyCars",
                              22, 22, true, kAll, true, 78},
                      RamCase{"FFAComputerCarsHurtEachOther", "FreeForAll", "EnemyCars", true,
                              "EnemyCars", 15, 15, true, kAll, true, 85},
                      RamCase{"FFAOnlyTheTouchedTagCounts", "FreeForAll", "MyCars", true,
                              "EnemyCars", 10, 10, true, kAll, true, 90},
                      RamCase{"FFATouchedCarOfAnotherTag", "FreeForAll", "EnemyCars", true,
                              "MyCars", 10, 10, true, kAll, true, 100},
                      RamCase{"FFACreepingCarDealsNothing", "FreeForAll", "EnemyCars", false,
                              "EnemyCars", 1.5f, 3, true, kAll, true, 100},
                      RamCase{"JustAboveTwoDealsTwo", "FreeForAll", "EnemyCars", true, "EnemyCars",
                              2.5f, 3, true, kAll, true, 98},
                      RamCase{"SoftTouchIgnored", "DeathMatch", "MyCars", true, "EnemyCars", 15,
                              1.9f, true, kAll, true, 100},
                      RamCase{"NoContactPoints", "DeathMatch", "MyCars", true, "EnemyCars", 15, 15,
                              true, kAll, false, 100},
                      RamCase{"DamageSwitchedOff", "DeathMatch", "MyCars", true, "EnemyCars", 15,
                              15, false, kAll, true, 100},
                      RamCase{"LayerFilteredOut", "DeathMatch", "MyCars", true, "EnemyCars", 15, 15,
                              true, kOnlyLayerZero, true, 100},
                      RamCase{"NoBattleMode", "deathmatch", "MyCars", true, "EnemyCars", 15, 15,
                              true, kAll, true, 100}),
    [](const ::testing::TestParamInfo<RamCase>& p) { return std::string(p.param.label); });

TEST_F(RamFixture, InACareerLevelOnlyTheComputerDriversRamsHurtWhateverTheLastBattle) {
    // The mode of the last battle stays in the manager when a career level starts, so each one
    // must give the same result.
    for (const char* lastBattle : {"FreeForAll", "DeathMatch", "CaptureTheFlag"}) {
        OpenPair(lastBattle, "Player", false, "EnemyCars", true);
        CustomGameManager::Instance().career = true;
        Drive("/A", 15);
        Deliver(At("/A"), Touch(At("/A"), At("/B"), {15, 0, 0}, {-1, 0, 0}));
        EXPECT_EQ(Health(At("/B")).CurrentHealth, 100) << "the player's ram, after " << lastBattle;
        // The sign gives the direction only; the damage is the size of the speed, so 100 - 12 =
        // 88.
        Drive("/B", -12);
        Deliver(At("/B"), Touch(At("/B"), At("/A"), {-12, 0, 0}, {1, 0, 0}));
        EXPECT_EQ(Health(At("/A")).CurrentHealth, 88) << "an enemy's ram, after " << lastBattle;
        // The manager is shared between the rounds, so the flag is taken back before the next pair
        // is opened.
        CustomGameManager::Instance().career = false;
    }
}

// The cars close at 21 m/s, yet A loses B's 6 and B loses A's 15, which is exactly the health B
// starts with. Charging the closing speed to either side would fail here.
TEST_F(RamFixture, ThePlayersRamIsCreditedAndEachSideTakesTheOthersSpeed) {
    OpenPair("DeathMatch", "MyCars", false, "EnemyCars", true, 15);
    EXPECT_EQ(At("/A").Get<CarController>()->MyName(), "MyMonster");
    EXPECT_EQ(At("/B").Get<CarController>()->MyName(), "s");
    // Set before Drive, whose single step then lets both controllers see their speed.
    At("/B").Get<PhysicalBody>()->SetVelocity({-6, 0, 0});
    Drive("/A", 15);
    const Contact forA = Touch(At("/A"), At("/B"), {21, 0, 0}, {-1, 0, 0});
    const Contact forB = Touch(At("/B"), At("/A"), {-21, 0, 0}, {1, 0, 0});
    Deliver(At("/A"), forA);
    // B is already being destroyed by the first delivery, but its own contact must still hurt A.
    Deliver(At("/B"), forB);
    EXPECT_EQ(Health(At("/A")).CurrentHealth, 94) << "the enemy's own 6 m/s";
    EXPECT_TRUE(Health(At("/B")).IsToDestroy());
    EXPECT_EQ(Health(At("/B")).AttackerName(), "MyMonster");
    EXPECT_EQ(TakeDowns(), 1);
}

// At 20 m/s and head-on the impact is far above what costs a part against another car, so it is
// the wall as a partner that rules out the loss.
TEST_F(RamFixture, AWallNeverHurtsNorKnocksPartsLoose) {
    for (const char* mode : {"DeathMatch", "CaptureTheFlag", "FreeForAll"}) {
        OpenPair(mode, "EnemyCars", true, "EnemyCars", true);
        Drive("/A", 20);
        Deliver(At("/A"), Touch(At("/A"), At("/Wall"), {20, 0, 0}, {-1, 0, 0}));
        EXPECT_TRUE(LooseParts("/A").empty()) << mode;
        EXPECT_EQ(Health(At("/A")).CurrentHealth, 100) << mode;
    }
}

TEST_F(RamFixture, TheCrashSoundsAsHardAsTheHit) {
    CustomGameManager::Instance().battleMode = "DeathMatch";
    // The scene is built here and not by OpenPair because car A needs an extra child to play the
    // crash.
    json a = SlidingCar("A", true, {0, 0.5f, 0});
    a["children"].push_back({{"name", "CrashSound"}, {"components", {{{"type", "SoundSource"}}}}});
    Open({{"objects", {Floor(), Wall(), a, SlidingCar("B", true, {20, 0.5f, 0})}}});
    At("/A").tag = "MyCars";
    At("/B").tag = "EnemyCars";
    Run(1.0f / 60.0f);
    const SoundSource& crash = *At("/A/CrashSound").Get<SoundSource>();
    std::vector<float> volumes;
    for (float speed : {3.0f, 10.0f, 25.0f}) {
        // A stands still throughout, so the volume can come only from the speed of the contact.
        Deliver(At("/A"), Touch(At("/A"), At("/Wall"), {speed, 0, 0}, {-1, 0, 0}));
        ASSERT_EQ(crash.LastClip(), "crash") << speed << " m/s";
        volumes.push_back(crash.LastVolume());
    }
    EXPECT_GT(volumes[0], 0.0f) << "a knock is still heard";
    EXPECT_LT(volumes[0], 0.5f * volumes[1]);
    EXPECT_LT(volumes[1], volumes[2]);
    EXPECT_FLOAT_EQ(volumes[2], crash.volume) << "a hard ram plays at the source's full volume";
}

// B has 1000 health so that it outlasts six rams of 10 points each. Part 0 stays on; each of the
// first four impacts frees the next part, and later ones find nothing left to free.
TEST_F(RamFixture, FivePartsComeOffAsOneTwoThreeFourThenNothing) {
    OpenPair("DeathMatch", "MyCars", true, "EnemyCars", true, 1000);
    Drive("/A", 10);
    // Noted while the part still hangs on the car; once it is loose this path no longer leads to
    // it, so it is reached through the car's list below.
    const Vec3 partPlace = At("/A/Parts/Part2").placement.Position();
    const std::vector<std::vector<int>> expected = {{1},          {1, 2},       {1, 2, 3},
                                                    {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}};
    for (std::size_t hit = 0; hit < expected.size(); ++hit) {
        Deliver(At("/A"), Touch(At("/A"), At("/B"), {10, 0, 0}, {-1, 0, 0}));
        EXPECT_EQ(LooseParts("/A"), expected[hit]) << "after impact " << hit + 1;
    }
    // Starting over points the counter at part 1 again, which is already off, so the list of loose
    // parts stays as it was.
    EXPECT_EQ(At("/A").Get<CarController>()->Detached(), 1)
        << "the counter started over on the sixth impact";
    SceneObject& part = *At("/A").Get<CarController>()->deformableMeshFilters[2];
    EXPECT_EQ(part.Parent(), nullptr);
    EXPECT_NEAR(glm::length(part.placement.Position() - partPlace), 0.0f, 0.2f)
        << "it comes off where it was";
    // A loose part has to move and collide by itself, so it gets a collider and a body of its own.
    ASSERT_NE(part.Get<BoxCollider>(), nullptr);
    EXPECT_EQ(part.Get<BoxCollider>()->size, Vec3(1.5f, 0.2f, 0.5f)) << "sized from its mesh";
    ASSERT_NE(part.Get<PhysicalBody>(), nullptr);
    Run(3.0f / 60.0f);
    // The car drove at 10 m/s. More than half of that after three steps shows that the part took
    // over the car's speed and did not start from rest.
    EXPECT_GT(part.Get<PhysicalBody>()->Velocity().x, 5.0f) << "it flies on with the car";
}

// The damage stays the same in each row; only the direction and speed of the touch change.
struct LooseCase {
    const char* label;
    Vec3 relative;
    Vec3 normal;
    bool loses;
    friend void PrintTo(const LooseCase& c, std::ostream* os) { *os << c.label; }
};

class PartLossThresholdTest : public RamFixture, public ::testing::WithParamInterface<LooseCase> {};

TEST_P(PartLossThresholdTest, OnlyASquareHardImpactKnocksAPartLoose) {
    const LooseCase& c = GetParam();
    OpenPair("DeathMatch", "MyCars", true, "EnemyCars", true);
    Drive("/A", 10);
    // The table gives rough directions, so the normal is brought to length 1 here.
    Deliver(At("/A"), Touch(At("/A"), At("/B"), c.relative, glm::normalize(c.normal)));
    EXPECT_EQ(!LooseParts("/A").empty(), c.loses);
    EXPECT_EQ(Health(At("/B")).CurrentHealth, 90) << "the ram damage does not depend on the impact";
}

INSTANTIATE_TEST_SUITE_P(
    Table, PartLossThresholdTest,
    ::testing::Values(LooseCase{"HeadOnFour", {4, 0, 0}, {-1, 0, 0}, true},
                      LooseCase{"HeadOnThree", {3, 0, 0}, {-1, 0, 0}, false},
                      LooseCase{"GlancingFive", {5, 0, 0}, {-0.3f, 0, -0.954f}, false},
                      LooseCase{"HalfSquareTen", {10, 0, 0}, {-0.5f, 0, -0.866f}, true},
                      LooseCase{"FromBelow", {0, 10, 0}, {0, 1, 0}, false},
                      LooseCase{"SlopedNormalHalvesTheImpact", {6, 0, 0}, {-1, 1, 0}, false}),
    [](const ::testing::TestParamInfo<LooseCase>& p) { return std::string(p.param.label); });

// With the vertical part removed nothing is left to give a direction, and scaling a zero vector to
// length 1 would divide by zero. Both results must be plain zeros instead.
TEST(ImpactTest, AVerticalTouchHasNoImpactAndNoDirection) {
    Contact contact;
    contact.relativeVelocity = {0, -8, 0};
    contact.points.push_back({Vec3{0.0f}, Vec3{0, 1, 0}});
    const CarController::Impact impact = CarController::ImpactOf(contact, {0, 1, 0});
    EXPECT_EQ(impact.velocity, Vec3(0.0f));
    EXPECT_EQ(impact.cosine, 0.0f) << "not a number would poison every later comparison";
}

// Besides the contact rule, a computer driver has a ram rule for cars tagged "Player", and it
// works without a known battle mode. Its lower limit is higher: 3.5 m/s deals nothing here, while
// the contact rule already deals damage at 2.5. The "MyCars" row would show 80 if both rules
// applied to one touch.
TEST_F(RamFixture, AComputerDriverRamsOnlyCarsStillTaggedPlayer) {
    struct Case {
        const char* mode;
        const char* tagB;
        float speed;
        int healthB;
    };
    for (const Case& c :
         {Case{"DeathMatch", "Player", 10, 90}, Case{"DeathMatch", "Player", 3.5f, 100},
          Case{"DeathMatch", "MyCars", 10, 90}, Case{"NoMode", "Player", 12, 88}}) {
        OpenPair(c.mode, "EnemyCars", true, c.tagB, true);
        Drive("/A", c.speed);
        Deliver(At("/A"), Touch(At("/A"), At("/B"), {c.speed, 0, 0}, {-1, 0, 0}));
        EXPECT_EQ(Health(At("/B")).CurrentHealth, c.healthB)
            << c.mode << " " << c.tagB << " " << c.speed
            << " (a MyCars car is hurt once, by the contact rule)";
    }
}

TEST_F(RamFixture, AComputerDriversOwnPartCounterNeverStartsOver) {
    // A mode that no contact rule knows leaves the computer driver's own rule to act alone, and
    // B's 1000 health survives the five rams.
    OpenPair("NoMode", "EnemyCars", true, "Player", true, 1000, 3);
    Drive("/A", 10);
    for (int ram = 0; ram < 5; ++ram)
        Deliver(At("/A"), Touch(At("/A"), At("/B"), {10, 0, 0}, {-1, 0, 0}));
    EXPECT_EQ(LooseParts("/A"), (std::vector<int>{1, 2}));
    // The counter goes on past the last of the three parts, so it must be checked against the
    // length of the list before it is used as a position.
    EXPECT_EQ(At("/A").Get<AICarController>()->Detached(), 5);
}

TEST_F(RamFixture, ARealRamReachesHealthWithTheHittingCarsSpeed) {
    OpenPair("DeathMatch", "MyCars", false, "EnemyCars", true);
    At("/A").Get<PhysicalBody>()->SetVelocity({15, 0, 0});
    // The box faces are 18 m apart, which A covers in 1.2 s at 15 m/s. Two seconds therefore
    // include the touch and some time for B to be pushed along.
    Run(2.0f);
    EXPECT_GT(At("/B").placement.Position().x, 21.0f) << "the two met";
    // The touch itself slows A down, so the speed has to be the one from before it. The margin of
    // one point allows for the fraction that is dropped.
    EXPECT_NEAR(Health(At("/B")).CurrentHealth, 85, 1) << "the hitter's speed before the touch";
    EXPECT_EQ(Health(At("/A")).CurrentHealth, 100) << "a standing car deals nothing";
}

}  // namespace
}  // namespace wf::test
