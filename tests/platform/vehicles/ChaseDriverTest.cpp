#include "platform/vehicles/ChaseDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "platform/vehicles/NavMesh.h"
#include "tests/platform/vehicles/PointCar.h"
#include "tests/support/CentreBoxArena.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestArenas.h"

namespace wf {
namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr float kPi = std::numbers::pi_v<float>;

float FlatDistance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

bool SameCommand(const DriveCommand& a, const DriveCommand& b) {
    return a.throttle == b.throttle && a.steer == b.steer && a.brake == b.brake;
}

class ChaseAroundBox : public test::CentreBoxArena {};

struct Chase {
    const char* name;
    Vec3 start;
    float heading;
    Vec3 target;
};

class ChaseCases : public ChaseAroundBox, public ::testing::WithParamInterface<Chase> {};

TEST_P(ChaseCases, ReachesTheTargetWithoutEnteringTheBox) {
    const Chase& chase = GetParam();
    ChaseDriver driver(&mesh_);
    test::PointCar car(chase.start, chase.heading);
    float reachedAt = -1.0f;
    for (int step = 0; step < 20 * 60 && reachedAt < 0.0f; ++step) {
        car.Apply(driver.Drive(car.State(kStep), chase.target), kStep);
        ASSERT_FALSE(driver.GaveUp()) << "a car on its way is not in trouble";
        ASSERT_FALSE(test::InFootprint(Box(), car.Position()))
            << "entered the box at " << car.Position().x << ", " << car.Position().z;
        if (FlatDistance(car.Position(), chase.target) < 2.0f) reachedAt = step * kStep;
    }
    EXPECT_GT(reachedAt, 0.0f) << "ended at " << car.Position().x << ", " << car.Position().z;
    // Some 66 m of way at up to 24 m/s, with slowing for the turns: about 5 s.
    EXPECT_LT(reachedAt, 8.0f);
    EXPECT_EQ(driver.Recoveries(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, ChaseCases,
    ::testing::Values(Chase{"FacingTheBox", {0, 0, -30}, 0.0f, {0, 0, 30}},
                      Chase{"FacingAway", {0, 0, -30}, kPi, {0, 0, 30}},
                      Chase{"SideOn", {-3, 0, -25}, kPi / 2, {4, 0, 28}},
                      Chase{"CornerToCorner", {-25, 0, -25}, kPi / 4, {22, 0, 24}}),
    [](const ::testing::TestParamInfo<Chase>& c) { return std::string(c.param.name); });

TEST_F(ChaseAroundBox, CatchesATargetDrivingAwayRoundTheFarSide) {
    ChaseDriver driver(&mesh_);
    test::PointCar car({0, 0, -30}, 0.0f);
    bool caught = false;
    for (int step = 0; step < 30 * 60 && !caught; ++step) {
        // 10 m/s across the far side, then parked near the edge of the arena.
        const Vec3 target{std::min(-30.0f + 10.0f * step * kStep, 45.0f), 0, 20};
        car.Apply(driver.Drive(car.State(kStep), target), kStep);
        ASSERT_FALSE(test::InFootprint(Box(), car.Position()));
        caught = FlatDistance(car.Position(), target) < 2.0f;
    }
    EXPECT_TRUE(caught) << "ended at " << car.Position().x << ", " << car.Position().z;
}

TEST_F(ChaseAroundBox, SameStatesGiveTheSameCommands) {
    ChaseDriver first(&mesh_);
    ChaseDriver second(&mesh_);
    test::PointCar car({-20, 0, -30}, 0.3f);
    for (int step = 0; step < 8 * 60; ++step) {
        const Vec3 target{20.0f * std::sin(step * kStep), 0, 30};
        const DriveState state = car.State(kStep);
        const DriveCommand a = first.Drive(state, target);
        const DriveCommand b = second.Drive(state, target);
        ASSERT_TRUE(SameCommand(a, b)) << "step " << step;
        car.Apply(a, kStep);
    }
}

TEST_F(ChaseAroundBox, WithoutATargetItBrakesAndCancelsBackingOut) {
    ChaseDriver driver(&mesh_);
    test::PointCar car({0, 0, -30}, 0.0f);
    car.SetWall([](Vec3 p) { return p.z > -25.0f; });
    const DriveCommand stop{0.0f, 0.0f, 1.0f};
    for (int step = 0; step < 60; ++step) {
        ASSERT_TRUE(SameCommand(driver.Drive(car.State(kStep), std::nullopt), stop));
    }
    for (int step = 0; step < 5 * 60 && !driver.Recovering(); ++step) {
        car.Apply(driver.Drive(car.State(kStep), Vec3{0, 0, 30}), kStep);
    }
    ASSERT_TRUE(driver.Recovering());
    EXPECT_TRUE(SameCommand(driver.Drive(car.State(kStep), std::nullopt), stop));
    EXPECT_FALSE(driver.Recovering());
    // Standing still with no target is not being stuck.
    for (int step = 0; step < 5 * 60; ++step) driver.Drive(car.State(kStep), std::nullopt);
    EXPECT_EQ(driver.Recoveries(), 1);
}

TEST_F(ChaseAroundBox, SteersTowardsTheSideTheTargetIsOn) {
    struct Case {
        const char* name;
        float heading;
        Vec3 target;
        int steerSign;
    };
    // From (0, 0, -30), where the floor in front is open for 20 m.
    const Case cases[] = {
        {"ahead", 0.0f, {0, 0, -15}, 0},
        {"right", 0.0f, {15, 0, -15}, 1},
        {"left", 0.0f, {-15, 0, -15}, -1},
        {"right when facing +x", kPi / 2, {15, 0, -40}, 1},
        {"left when facing -x", -kPi / 2, {-15, 0, -40}, -1},
    };
    for (const Case& c : cases) {
        ChaseDriver driver(&mesh_);
        const test::PointCar car({0, 0, -30}, c.heading);
        const DriveCommand command = driver.Drive(car.State(kStep), c.target);
        if (c.steerSign == 0) {
            EXPECT_NEAR(command.steer, 0.0f, 0.05f) << c.name;
        } else {
            EXPECT_GT(command.steer * c.steerSign, 0.5f) << c.name;
        }
        EXPECT_GT(command.throttle, 0.5f) << c.name;
        EXPECT_EQ(command.brake, 0.0f) << c.name;
    }
}

TEST_F(ChaseAroundBox, BrakesBeforeASharpTurnButNotOnTheStraight) {
    struct Case {
        const char* name;
        Vec3 start;
        Vec3 target;
        bool brakes;
    };
    // At 24 m/s up the box's right side. Past its far corner the way turns hard left.
    const Case cases[] = {
        {"far from the turn", {12, 0, -30}, {2, 0, 13}, false},
        {"close to the turn", {12, 0, -4}, {2, 0, 13}, true},
        {"close, but the way runs straight on", {12, 0, -4}, {12, 0, 45}, false},
        {"target right behind", {12, 0, -4}, {12, 0, -30}, true},
    };
    for (const Case& c : cases) {
        ChaseDriver driver(&mesh_);
        const test::PointCar car(c.start, 0.0f, 24.0f);
        const DriveCommand command = driver.Drive(car.State(kStep), c.target);
        if (c.brakes) {
            EXPECT_GT(command.brake, 0.5f) << c.name;
            EXPECT_EQ(command.throttle, 0.0f) << c.name;
        } else {
            EXPECT_EQ(command.brake, 0.0f) << c.name;
        }
    }
}

TEST_F(ChaseAroundBox, AimsAtTheTargetItselfWhenCloseThoughTheMeshEndsShortOfIt) {
    // Both scraping the box's right wall, where the mesh ends 1.2 m out: its nearest point to
    // the target lies to the car's right, the target itself to the left.
    ChaseDriver driver(&mesh_);
    const DriveState alongWall{{11.0f, 0, -9}, {0, 0, 1}, {0, 0, 10}, kStep};
    EXPECT_LT(driver.Drive(alongWall, Vec3{10.4f, 0, 1}).steer, -0.05f);
}

// A car held still behind the box facing it, so that only the way ahead decides the wheel.
// Shorter than the 0.8 s it takes to count as stuck.
constexpr DriveState kHeldBehindBox{{0, 0, -30}, {0, 0, 1}, {0, 0, 0}, kStep};

TEST_F(ChaseAroundBox, TakesTheNewWayAtOnceWhenTheTargetJumps) {
    // After an odd and an even number of steps: the jump must not wait for the next look ahead.
    for (const int before : {5, 6}) {
        ChaseDriver driver(&mesh_);
        // Just left of the middle of the far side: the way round the left is shorter.
        for (int step = 0; step < before; ++step) {
            ASSERT_LT(driver.Drive(kHeldBehindBox, Vec3{-5, 0, 30}).steer, -0.5f);
        }
        // Off to the right, on this side: the box no longer stands in the way.
        EXPECT_GT(driver.Drive(kHeldBehindBox, Vec3{30, 0, -30}).steer, 0.5f) << before;
    }
}

TEST_F(ChaseAroundBox, SteersAtATargetInPlainViewWhereverItIsThisStep) {
    ChaseDriver driver(&mesh_);
    // Close in front of the car, swapping sides every step by less than a jump.
    for (int step = 0; step < 6; ++step) {
        const float side = step % 2 == 0 ? 3.0f : -3.0f;
        const float steer = driver.Drive(kHeldBehindBox, Vec3{side, 0, -25}).steer;
        EXPECT_GT(steer * side, 0.5f) << "step " << step;
    }
}

TEST_F(ChaseAroundBox, SwitchesSidesWithinHalfASecondWhenTheTargetDrivesOver) {
    ChaseDriver driver(&mesh_);
    ASSERT_LT(driver.Drive(kHeldBehindBox, Vec3{-5, 0, 30}).steer, -0.5f);
    // A metre a step along the far side: never a jump, yet the right becomes shorter.
    float x = -5.0f;
    for (; x < 8.0f; x += 1.0f) driver.Drive(kHeldBehindBox, Vec3{x, 0, 30});
    float steer = 0.0f;
    for (int step = 0; step < 30; ++step)
        steer = driver.Drive(kHeldBehindBox, Vec3{x, 0, 30}).steer;
    EXPECT_GT(steer, 0.5f);
}

TEST(ChaseDriver, BacksOutWithTheWheelTurnedTheOtherWayWhenPushingAWall) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(test::Floor(50.0f), nullptr));
    ChaseDriver driver(&mesh);
    test::PointCar car({0, 0, 0}, 0.0f);
    // Wreckage the mesh knows nothing of, 3 m ahead; the target is beyond it, well to the right.
    car.SetWall([](Vec3 p) { return p.z > 3.0f; });
    const Vec3 target{30, 0, 10};

    float lastSteer = 0.0f;
    int step = 0;
    for (; step < 6 * 60 && !driver.Recovering(); ++step) {
        const DriveCommand command = driver.Drive(car.State(kStep), target);
        lastSteer = command.steer;
        car.Apply(command, kStep);
    }
    ASSERT_TRUE(driver.Recovering()) << "never noticed being stuck";
    EXPECT_EQ(driver.Recoveries(), 1);
    // Pushing the wall within the first second, so stuck 0.8 s later.
    EXPECT_GT(step * kStep, 0.8f);
    EXPECT_LT(step * kStep, 1.8f);
    ASSERT_GT(lastSteer, 0.5f);

    const Vec3 stuckAt = car.Position();
    int recovering = 0;
    float slowest = 0.0f;
    for (; driver.Recovering() && recovering < 3 * 60; ++recovering) {
        const DriveCommand command = driver.Drive(car.State(kStep), target);
        EXPECT_EQ(command.throttle, -1.0f);
        EXPECT_LT(command.steer, 0.0f);
        EXPECT_EQ(command.brake, 0.0f);
        car.Apply(command, kStep);
        slowest = std::min(slowest, car.Speed());
    }
    EXPECT_NEAR(recovering * kStep, 1.2f, 2 * kStep);
    EXPECT_LT(slowest, -5.0f) << "never really reversed";
    EXPECT_GT(FlatDistance(car.Position(), stuckAt), 2.0f) << "did not get away from the wall";

    // Then it drives at the target again, and backs out again when the wall is still there.
    EXPECT_GT(driver.Drive(car.State(kStep), target).throttle, 0.0f);
    for (int more = 0; more < 8 * 60 && driver.Recoveries() < 2; ++more) {
        car.Apply(driver.Drive(car.State(kStep), target), kStep);
    }
    EXPECT_EQ(driver.Recoveries(), 2);
}

// Wreckage all round, half a metre away: backing out in either direction gets nowhere.
test::PointCar PennedCar() {
    test::PointCar car({0, 0, 0}, 0.0f);
    car.SetWall([](Vec3 p) { return FlatDistance(p, Vec3{0.0f}) > 0.5f; });
    return car;
}

float SecondsUntilGivingUp(ChaseDriver& driver, test::PointCar& car, Vec3 target, float limit) {
    for (int step = 1; step <= static_cast<int>(limit * 60.0f); ++step) {
        car.Apply(driver.Drive(car.State(kStep), target), kStep);
        if (driver.GaveUp()) return static_cast<float>(step) * kStep;
    }
    return -1.0f;
}

TEST(ChaseDriver, GivesUpAfterFourSecondsGoingNowhereWhateverItTried) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(test::Floor(50.0f), nullptr));
    ChaseDriver driver(&mesh);
    test::PointCar car = PennedCar();
    const Vec3 target{0, 0, 30};
    const float gaveUpAt = SecondsUntilGivingUp(driver, car, target, 10.0f);
    EXPECT_GE(gaveUpAt, 4.0f);
    EXPECT_LE(gaveUpAt, 4.3f);
    EXPECT_GE(driver.Recoveries(), 2) << "it tried backing out first";
    car.Apply(driver.Drive(car.State(kStep), target), kStep);
    EXPECT_TRUE(driver.GaveUp()) << "stays given up until it is set down";

    // Set down elsewhere, it starts afresh: the full time again before the next give-up.
    car = test::PointCar({20, 0, 0}, 0.0f);
    car.SetWall([](Vec3 p) { return FlatDistance(p, Vec3{20, 0, 0}) > 0.5f; });
    driver.Restart(car.Position());
    EXPECT_FALSE(driver.GaveUp());
    EXPECT_GE(SecondsUntilGivingUp(driver, car, target, 10.0f), 4.0f);

    // No spot to set it down: it asks again half a second later.
    driver.PutOffGivingUp();
    EXPECT_FALSE(driver.GaveUp());
    EXPECT_NEAR(SecondsUntilGivingUp(driver, car, target, 2.0f), 0.5f, 2 * kStep);
}

TEST(ChaseDriver, NeverGivesUpWithoutATarget) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(test::Floor(50.0f), nullptr));
    ChaseDriver driver(&mesh);
    test::PointCar car = PennedCar();
    for (int step = 0; step < 3 * 60; ++step)
        car.Apply(driver.Drive(car.State(kStep), Vec3{0, 0, 30}), kStep);
    // Losing the target mid-trouble forgets it: the wait after is a wait, not trouble.
    for (int step = 0; step < 10 * 60; ++step) {
        car.Apply(driver.Drive(car.State(kStep), std::nullopt), kStep);
        ASSERT_FALSE(driver.GaveUp());
    }
    EXPECT_GE(SecondsUntilGivingUp(driver, car, Vec3{0, 0, 30}, 10.0f), 4.0f);
}

TEST(ChaseDriver, HeadsStraightForTheTargetWithoutAMeshAndSaysSoOnce) {
    NavMesh unbuilt;
    const NavMesh* const meshes[] = {nullptr, &unbuilt};
    for (const NavMesh* mesh : meshes) {
        test::LogCapture log;
        ChaseDriver driver(mesh);
        test::PointCar car({0, 0, 0}, 0.0f);
        const Vec3 target{30, 0, 30};
        float closest = FlatDistance(car.Position(), target);
        for (int step = 0; step < 5 * 60; ++step) {
            car.Apply(driver.Drive(car.State(kStep), target), kStep);
            closest = std::min(closest, FlatDistance(car.Position(), target));
        }
        EXPECT_LT(closest, 2.0f);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("nav mesh"), std::string::npos) << log.Lines()[0];
    }
}

TEST_F(ChaseAroundBox, IgnoresBrokenStepsWithALogLine) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        DriveState state;
        Vec3 target;
    };
    const Case cases[] = {
        {"nan position", {{nan, 0, 0}, {0, 0, 1}, {0, 0, 0}, kStep}, {0, 0, 30}},
        {"infinite velocity",
         {{0, 0, -30}, {0, 0, 1}, {0, 0, std::numeric_limits<float>::infinity()}, kStep},
         {0, 0, 30}},
        {"negative dt", {{0, 0, -30}, {0, 0, 1}, {0, 0, 0}, -kStep}, {0, 0, 30}},
        {"nan target", {{0, 0, -30}, {0, 0, 1}, {0, 0, 0}, kStep}, {0, nan, 30}},
    };
    for (const Case& c : cases) {
        test::LogCapture log;
        ChaseDriver driver(&mesh_);
        for (int step = 0; step < 10; ++step) {
            const DriveCommand command = driver.Drive(c.state, c.target);
            EXPECT_TRUE(SameCommand(command, {0.0f, 0.0f, 1.0f})) << c.name;
        }
        EXPECT_EQ(log.Lines().size(), 1u) << c.name;
        // A good step afterwards drives again.
        EXPECT_GT(
            driver.Drive({{0, 0, -30}, {0, 0, 1}, {0, 0, 0}, kStep}, Vec3{0, 0, -10}).throttle,
            0.5f)
            << c.name;
    }
}

}  // namespace
}  // namespace wf
