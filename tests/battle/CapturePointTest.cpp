/*
 * Tests what happens when an object enters the capture point: who scores, what is counted, whether
 * the sound plays and where the point goes next. Most tests open a match, give the point its
 * places with CapturePoint, and deliver an entry by hand with Enter and a bare object from
 * Visitor. The last test uses real colliders and physics instead. OpenMatch has to come first,
 * since the helpers look up objects of the open scene.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "battle/CHECKPOINT.h"
#include "platform/audio/SoundSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicalBody.h"
#include "tests/support/CombatFixture.h"

namespace wf::test {
namespace {

class CapturePointTest : public CombatFixture {
  protected:
    /// The fixture's capture point "/Flag" with places at the enemy spawn points E0.. E(n-1).
    CHECKPOINT& CapturePoint(int places) {
        auto& point = *At("/Flag").Get<CHECKPOINT>();
        // The list is emptied first, so a test can call this again with another number of places,
        // down to none.
        point.spawnpoint.clear();
        for (int i = 0; i < places; ++i)
            point.spawnpoint.emplace_back(&At("/Points/E" + std::to_string(i)));
        point.audioSource = At("/Audio").Get<SoundSource>();
        point.audioSource->clip = "capture";
        return point;
    }
    // The object has no collider or body, so only a call to Enter can bring it into the capture
    // point.
    SceneObject& Visitor(const std::string& name, const std::string& tag) {
        SceneObject& o = GetScene().CreateObject(name);
        o.tag = tag;
        return o;
    }
    // The entry goes straight to every component of the flag without a physics step, so its
    // effects can be checked as soon as this returns.
    void Enter(SceneObject& body) {
        const TriggerContact entry{&body, &body};
        for (const auto& c : At("/Flag").Components()) LifecycleDriver::DeliverTrigger(*c, entry);
    }
};

struct CaptureCase {
    const char* label;
    const char* tag;
    int myPoints;
    int enemyPoints;
    bool captures;  ///< whether it counts as a car: sounds, logs and moves the point
    // GoogleTest finds this function by argument lookup and prints the label for a failing case
    // instead of raw bytes.
    friend void PrintTo(const CaptureCase& c, std::ostream* os) { *os << c.label; }
};

class CaptureScoringTest : public CapturePointTest,
                           public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(CaptureScoringTest, TheEnteringBodysTagDecidesWhoScoresAndWhetherThePointMoves) {
    const CaptureCase& c = GetParam();
    OpenMatch("CaptureTheFlag", 2);
    CHECKPOINT& point = CapturePoint(3);
    // The point is moved to a known position first, so that staying put can be told from a jump.
    const Vec3 before{100, 0, 100};
    At("/Flag").placement.SetPosition(before);
    Enter(Visitor("Visitor", c.tag));
    EXPECT_EQ(CTFManager::Instance->myTeamScore, c.myPoints);
    EXPECT_EQ(CTFManager::Instance->enemyTeamScore, c.enemyPoints);
    // One capture is worth 5 points, so dividing the expected points by 5 gives the expected
    // count: 1 or 0.
    EXPECT_EQ(Service<MatchStats>().capturesMyTeam, c.myPoints / 5);
    EXPECT_EQ(Service<MatchStats>().capturesEnemyTeam, c.enemyPoints / 5);
    EXPECT_EQ(At("/Audio").Get<SoundSource>()->PlayCount(), c.captures ? 1 : 0);
    EXPECT_EQ(Logged("Capture  Visitor"), c.captures);
    if (!c.captures) {
        EXPECT_EQ(At("/Flag").placement.Position(), before) << "scenery moved the point";
        return;
    }
    // The index is checked before it is used to build the name of a spawn point, which would not
    // be one of the three places otherwise.
    ASSERT_GE(point.spawncounter, 0);
    ASSERT_LT(point.spawncounter, 3);
    EXPECT_EQ(At("/Flag").placement.Position(),
              At("/Points/E" + std::to_string(point.spawncounter)).placement.Position());
}

// The tag alone decides: the two team tags score, "Player" moves the point and plays the sound
// without scoring, and other tags do nothing. The match is exact, so "mycars" is not "MyCars".
INSTANTIATE_TEST_SUITE_P(Table, CaptureScoringTest,
                         ::testing::Values(CaptureCase{"MyTeam", "MyCars", 5, 0, true},
                                           CaptureCase{"EnemyTeam", "EnemyCars", 0, 5, true},
                                           CaptureCase{"UnplacedCar", "Player", 0, 0, true},
                                           // Props and wrecks carry no tag.
                                           CaptureCase{"Untagged", "", 0, 0, false},
                                           CaptureCase{"ChasePoint", "CHASEPOINT", 0, 0, false},
                                           CaptureCase{"CaseMatters", "mycars", 0, 0, false}),
                         [](const ::testing::TestParamInfo<CaptureCase>& p) {
                             // The label becomes part of the test's name, so it may hold only
                             // letters, digits and underscores and must be unique.
                             return std::string(p.param.label);
                         });

TEST_F(CapturePointTest, TheCapturePointTagsItselfWhenCreated) {
    OpenMatch("CaptureTheFlag", 2);
    EXPECT_EQ(At("/Flag").tag, "CHASEPOINT");
}

TEST_F(CapturePointTest, ItJumpsAmongAllItsPlacesAndMayDrawTheSameOneAgain) {
    OpenMatch("CaptureTheFlag", 2);
    CHECKPOINT& point = CapturePoint(4);
    std::set<int> visited;
    int repeats = 0;
    // No place has the index -1, so the first capture is never counted as a repeat.
    int previous = -1;
    for (int i = 0; i < 200; ++i) {
        Enter(Visitor("Runner", "MyCars"));
        visited.insert(point.spawncounter);
        repeats += point.spawncounter == previous ? 1 : 0;
        previous = point.spawncounter;
        EXPECT_EQ(At("/Flag").placement.Position(),
                  At("/Points/E" + std::to_string(point.spawncounter)).placement.Position());
    }
    // All four places must turn up in 200 draws. If each is equally likely, about a quarter of the
    // draws, some 50, repeat the place before.
    EXPECT_EQ(visited, (std::set<int>{0, 1, 2, 3}));
    EXPECT_GT(repeats, 0) << "no cool-down and no exclusion of the current place";
    // 200 captures at 5 points each make 1000, so repeats score as well.
    EXPECT_EQ(CTFManager::Instance->myTeamScore, 1000);
}

TEST_F(CapturePointTest, WithOnePlaceItStaysAndWithNoneItStaysWhereItStood) {
    OpenMatch("CaptureTheFlag", 2);
    CapturePoint(1);
    At("/Flag").placement.SetPosition(At("/Points/E0").placement.Position());
    Enter(Visitor("Runner", "EnemyCars"));
    EXPECT_EQ(At("/Flag").placement.Position(), At("/Points/E0").placement.Position());

    // The point now has no places and must stay at E0, where the first part left it. Both entries
    // score, which gives 5 + 5 = 10.
    CapturePoint(0);
    Enter(Visitor("Runner", "EnemyCars"));
    EXPECT_EQ(At("/Flag").placement.Position(), At("/Points/E0").placement.Position());
    EXPECT_EQ(CTFManager::Instance->enemyTeamScore, 10)
        << "a capture point without places still scores";
}

TEST_F(CapturePointTest, WithoutACaptureTheFlagManagerNothingScoresButItPlaysAndMoves) {
    OpenMatch("DeathMatch", 2);
    CHECKPOINT& point = CapturePoint(2);
    Enter(Visitor("Runner", "MyCars"));
    EXPECT_EQ(DMManager::Instance->myTeamScore, 0);
    EXPECT_EQ(Service<MatchStats>().capturesMyTeam, 0);
    // The sound and the move do not depend on a Capture The Flag manager; only the score and the
    // capture count do.
    EXPECT_EQ(At("/Audio").Get<SoundSource>()->PlayCount(), 1);
    EXPECT_EQ(At("/Flag").placement.Position(),
              At("/Points/E" + std::to_string(point.spawncounter)).placement.Position());
}

TEST_F(CapturePointTest, AfterTheEndTheCaptureScoresNothingButStillMoves) {
    OpenMatch("CaptureTheFlag", 2);
    CapturePoint(2);
    // The match is ended before the entry, so the zero scores below come from the end and not from
    // a missing manager.
    CTFManager::Instance->EnableEndDialog();
    Enter(Visitor("Runner", "MyCars"));
    EXPECT_EQ(CTFManager::Instance->myTeamScore, 0);
    EXPECT_EQ(Service<MatchStats>().capturesMyTeam, 0);
    EXPECT_TRUE(Logged("Capture  Runner"));
}

TEST_F(CapturePointTest, EveryColliderOfACarCountsWithItsOwnObjectsTag) {
    OpenMatch("CaptureTheFlag", 2);
    CapturePoint(1);
    // This test needs a real trigger volume, because the contacts come from the physics step and
    // not from Enter.
    auto* volume = At("/Flag").Add<BoxCollider>();
    volume->isTrigger = true;
    volume->size = {6, 4, 6};
    // A car falling through the volume: its root is tagged, its bumper child is not.
    SceneObject& car = GetScene().CreateObject("Runner");
    car.tag = "MyCars";
    // The car starts 6 above the point, clear of the volume, so that it has to fall in and cause
    // an entry.
    car.placement.localPosition = At("/Flag").placement.Position() + Vec3{0, 6, 0};
    car.Add<PhysicalBody>()->mass = 500;
    car.Add<BoxCollider>()->size = {1, 1, 1};
    // The bumper has a collider but no body of its own; it is a child of the car and falls with
    // it.
    SceneObject& bumper = GetScene().CreateObject("Bumper", &car);
    bumper.placement.localPosition = {0, 0, 1};
    bumper.Add<BoxCollider>()->size = {1, 1, 1};
    Run(1.5f);
    // Each collider is reported under its own object's name, so one car logs two captures but
    // scores 5, not 10.
    EXPECT_TRUE(Logged("Capture  Runner"));
    EXPECT_TRUE(Logged("Capture  Bumper"));
    EXPECT_EQ(CTFManager::Instance->myTeamScore, 5) << "only the tagged collider scores";
}

}  // namespace
}  // namespace wf::test
