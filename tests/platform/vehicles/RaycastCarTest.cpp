/*
 * Drives a ray-cast car through a real PhysicsWorld and checks its speed, steering, righting,
 * contacts, triggers, lifetime, input checks and repeatability. The fixture lays a floor and lets
 * a new car settle on its springs, so that the measured part starts from rest. Controls are set
 * once and hold, and then BeforeStep comes ahead of each world step so that the car's forces count
 * in that step. Tests that need a reading from each step run this loop themselves, while the
 * others go through Drive and look at the end state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/vehicles/RaycastCar.h"
#include "tests/support/PhysicsTestHelpers.h"

namespace wf::test {
namespace {

constexpr float kPi = 3.14159265f;

// Sets the controls once and holds them for the whole drive, so a change of input needs a new
// call. The car must belong to this same world.
void Drive(PhysicsWorld& world, RaycastCar& car, float seconds, float throttle, float steer = 0.0f,
           float brake = 0.0f) {
    car.SetControls(throttle, steer, brake);
    // Rounding to the nearest whole step keeps a quotient such as 89.9999 from losing a step, and
    // makes a drive of exactly kDt one step long.
    for (long i = 0; i < std::lround(seconds / kDt); ++i) {
        car.BeforeStep(kDt);
        world.Step(kDt);
    }
}

// Zero along +z and positive towards +x: a forward of (1, 0, 0) gives a quarter turn, about 1.57.
float Yaw(const Vec3& forward) {
    return std::atan2(forward.x, forward.z);
}

// Steering angle of a wheel relative to the world's z axis, from its axle (which spin leaves
// alone).
float WheelYaw(const Pose& wheel) {
    // A turn by t about y takes the x axis to (cos t, 0, -sin t), so -z over x gives t back with
    // the same sign as Yaw.
    const Vec3 axle = wheel.rotation * Vec3(1.0f, 0.0f, 0.0f);
    return std::atan2(-axle.z, axle.x);
}

// Each test gets its own world holding just the floor, which is why the body counts further down
// expect 1 once no car is left.
class RaycastCarTest : public ::testing::Test {
  protected:
    RaycastCarTest() { floor = AddFloor(world, 1); }

    // Runs 1.5 s without input so that the drop and the bouncing of the springs are over before a
    // test measures anything. The car works on the fixture's world, so it must be destroyed before
    // the fixture is.
    std::unique_ptr<RaycastCar> SettledCar(const CarDesc& desc = {},
                                           Vec3 at = Vec3(0.0f, 1.0f, 0.0f)) {
        auto car = std::make_unique<RaycastCar>(world, desc, at, kIdentityRotation);
        Drive(world, *car, 1.5f, 0.0f);
        return car;
    }

    PhysicsWorld world;
    BodyId floor = 0;
};

// The top speed is a magnitude; the sign of the throttle picks the direction.
struct TopSpeedCase {
    const char* name;
    float topSpeed;
    float throttle;
    /// Least fraction of the top speed reached after 5 s.
    float nearFraction;
    // Lets the test framework print a failing case by its name instead of by its raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const TopSpeedCase& c) {
        return out << c.name;
    }
};

class RaycastCarTopSpeed : public RaycastCarTest,
                           public ::testing::WithParamInterface<TopSpeedCase> {};

// Steps the world by hand because the peak has to be sampled after each step; a brief overshoot
// would not show in the final speed. The 300 steps make up the 5 s.
TEST_P(RaycastCarTopSpeed, FullThrottleNearsButNeverPassesIt) {
    const TopSpeedCase& c = GetParam();
    CarDesc desc;
    desc.topSpeed = c.topSpeed;
    auto car = SettledCar(desc);
    float fastest = 0.0f;
    car->SetControls(c.throttle, 0.0f, 0.0f);
    for (int i = 0; i < 300; ++i) {
        car->BeforeStep(kDt);
        world.Step(kDt);
        fastest = std::max(fastest, std::abs(car->SpeedMs()));
    }

    // Multiplying by the throttle makes reverse positive: at throttle -1 a speed of -7.9 gives
    // 7.9, above 0.97 * 8 = 7.76.
    EXPECT_GT(c.throttle * car->SpeedMs(), c.nearFraction * c.topSpeed);
    EXPECT_LE(fastest, c.topSpeed + 0.05f);
    EXPECT_GT(car->Up().y, 0.95f);
}

INSTANTIATE_TEST_SUITE_P(Cases, RaycastCarTopSpeed,
                         ::testing::Values(TopSpeedCase{"Default", 25.0f, 1.0f, 0.85f},
                                           TopSpeedCase{"ReachedEarly", 15.0f, 1.0f, 0.97f},
                                           TopSpeedCase{"Reverse", 8.0f, -1.0f, 0.97f}),
                         [](const auto& named) { return std::string(named.param.name); });

TEST_F(RaycastCarTest, DragAloneHoldsTheCarAtItsTerminalSpeed) {
    CarDesc desc;
    // Set far above the terminal speed, so that the speed limit cannot be what holds the car back.
    desc.topSpeed = 100.0f;
    // Engine force equals drag at sqrt(6000 / 15) = 20 m/s.
    desc.maxEngineForce = 6000.0f;
    // Drag grows with the square of the speed: 15 * 20 * 20 = 6000 N, the whole engine force.
    desc.dragCoefficient = 15.0f;
    auto car = SettledCar(desc);

    Drive(world, *car, 10.0f, 1.0f);

    // The speed closes in on 20 from below. For 1400 kg under these two forces alone it is 20 *
    // tanh(10 / 4.67), about 19.5 m/s after 10 s, so the lower bound leaves some room.
    EXPECT_GT(car->SpeedMs(), 19.0f);
    EXPECT_LT(car->SpeedMs(), 20.05f);
}

TEST_F(RaycastCarTest, BrakingStopsTheCarUpright) {
    auto car = SettledCar();
    Drive(world, *car, 3.0f, 1.0f);
    // Without real speed here, a car that never moved would pass the braking check.
    ASSERT_GT(car->SpeedMs(), 10.0f);

    Drive(world, *car, 3.0f, 0.0f, 0.0f, 1.0f);

    EXPECT_NEAR(car->SpeedMs(), 0.0f, 0.2f);
    EXPECT_GT(car->Up().y, 0.95f);
}

TEST_F(RaycastCarTest, CoastingCarRollsOnButComesToRest) {
    auto car = SettledCar();
    Drive(world, *car, 2.0f, 1.0f);
    const float start = car->SpeedMs();

    Drive(world, *car, 2.0f, 0.0f);
    // Letting go of the throttle must not act like a brake: at least 70 % of the speed is left
    // after 2 s.
    EXPECT_GT(car->SpeedMs(), 0.7f * start);

    // The coasting drag of a 1400 kg car takes about half a minute from 13 m/s; air drag alone
    // would still leave it above 10 m/s by then.
    Drive(world, *car, 40.0f, 0.0f);
    // Takes the length of the whole velocity, so creeping sideways or sinking would fail as well.
    EXPECT_NEAR(glm::length(world.LinearVelocity(car->Body())), 0.0f, 0.05f);
    EXPECT_GT(world.GetPose(car->Body()).position.y, 0.0f) << "rolled off the floor";
}

TEST_F(RaycastCarTest, ReverseThrottleDrivesBackwards) {
    auto car = SettledCar();
    Drive(world, *car, 2.0f, -1.0f);

    EXPECT_LT(car->SpeedMs(), -3.0f);
    // The car starts at z = 0 facing +z, so the position confirms what the sign of the speed says.
    EXPECT_LT(world.GetPose(car->Body()).position.z, -2.0f);
}

class RaycastCarSteer : public RaycastCarTest, public ::testing::WithParamInterface<float> {};

// The product with steer folds both cases into one check: steer -1 with a yaw of -0.5 gives 0.5,
// while a turn the wrong way comes out negative.
TEST_P(RaycastCarSteer, PositiveSteerTurnsRightNegativeLeft) {
    const float steer = GetParam();
    auto car = SettledCar();

    Drive(world, *car, 2.0f, 0.5f, steer);

    // Right is +x, so a right turn from +z swings the heading towards positive yaw.
    EXPECT_GT(steer * Yaw(car->Forward()), 0.3f);
    EXPECT_GT(car->Up().y, 0.9f);
}

INSTANTIATE_TEST_SUITE_P(Signs, RaycastCarSteer, ::testing::Values(1.0f, -1.0f),
                         [](const auto& named) {
                             // Test names may hold just letters, digits and underscores, so the
                             // values 1 and -1 are spelled out.
                             return named.param > 0 ? std::string("Right") : std::string("Left");
                         });

TEST_F(RaycastCarTest, FrontWheelsTurnTowardsTheSteerGradually) {
    auto car = SettledCar();
    const float lock = glm::radians(CarDesc{}.maxSteerDegrees);

    // One single step. Without throttle the car stays put with its heading at zero, so the world
    // yaw of a wheel is its steering angle.
    Drive(world, *car, kDt, 0.0f, 1.0f);
    const float afterOneStep = WheelYaw(car->WheelPose(0));
    Drive(world, *car, 0.5f, 0.0f, 1.0f);

    EXPECT_GT(afterOneStep, 0.0f);
    // Less than half the lock after one step shows that the steering moves at a limited rate
    // instead of jumping to its target.
    EXPECT_LT(afterOneStep, 0.5f * lock);
    EXPECT_NEAR(WheelYaw(car->WheelPose(0)), lock, 0.02f);
    EXPECT_NEAR(WheelYaw(car->WheelPose(1)), lock, 0.02f);
    // Wheel 2 is at the rear and must stay straight while the front pair reaches the lock.
    EXPECT_NEAR(WheelYaw(car->WheelPose(2)), 0.0f, 0.02f);
}

TEST_F(RaycastCarTest, WheelsRestOnTheFloorAtTheCorners) {
    const CarDesc desc;
    auto car = SettledCar(desc);

    ASSERT_EQ(car->WheelCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const Vec3 p = car->WheelPose(i).position;
        // The floor's top is at y = 0, so a wheel that touches it has its centre one radius up.
        EXPECT_NEAR(p.y, desc.wheelRadius, 0.03f) << "wheel " << i;
        // Fixes the numbering: odd wheels are on the +x side, and 0 and 1 are in front. Wheel 2 is
        // therefore rear left.
        EXPECT_EQ(p.x > 0.0f, i % 2 == 1) << "wheel " << i << " is on the wrong side";
        EXPECT_EQ(p.z > 0.0f, i < 2) << "wheel " << i << " is at the wrong end";
    }
    // The chassis box floats clear of the ground on its springs.
    EXPECT_GT(
        world.GetPose(car->Body()).position.y + desc.centreOfMassDrop - desc.chassisHalfExtents.y,
        0.1f);
}

TEST_F(RaycastCarTest, BadWheelIndexLogsAndGivesTheChassisPose) {
    auto car = SettledCar();
    LogCapture log;

    // The nearest indices on either side of the valid range 0 to 3.
    const Pose below = car->WheelPose(-1);
    const Pose beyond = car->WheelPose(4);

    EXPECT_EQ(log.Lines().size(), 2u);
    // Exact equality holds because the world does not step between the two readings.
    EXPECT_EQ(below.position, world.GetPose(car->Body()).position);
    EXPECT_EQ(beyond.position, world.GetPose(car->Body()).position);
}

TEST_F(RaycastCarTest, UpsideDownCarIsRightedAfterThreeSecondsKeepingItsHeading) {
    const float yaw = glm::radians(30.0f);
    // The right-hand factor applies first: half a turn about z puts the car on its roof and leaves
    // its forward axis alone, then the turn about y gives it the 30 degree heading.
    const Quat onItsRoof =
        glm::angleAxis(yaw, Vec3(0.0f, 1.0f, 0.0f)) * glm::angleAxis(kPi, Vec3(0.0f, 0.0f, 1.0f));
    RaycastCar car(world, CarDesc{}, Vec3(4.0f, 1.5f, -3.0f), onItsRoof);

    // After 2.5 s the wait of three seconds is not over yet; the next second takes the total to
    // 3.5 s, past it.
    Drive(world, car, 2.5f, 0.0f);
    EXPECT_TRUE(car.UpsideDown());
    EXPECT_EQ(car.RightingCount(), 0);

    Drive(world, car, 1.0f, 0.0f);
    EXPECT_EQ(car.RightingCount(), 1);

    Drive(world, car, 2.0f, 0.0f);
    EXPECT_FALSE(car.UpsideDown());
    EXPECT_GT(car.Up().y, 0.95f);
    // Still one: a car back on its wheels must not be righted again.
    EXPECT_EQ(car.RightingCount(), 1);
    // The heading has to survive the flip, and the position below must stay within half a metre on
    // each axis, so righting may not move the car far.
    EXPECT_NEAR(Yaw(car.Forward()), yaw, glm::radians(3.0f));
    const Vec3 p = world.GetPose(car.Body()).position;
    EXPECT_NEAR(p.x, 4.0f, 0.5f);
    EXPECT_NEAR(p.z, -3.0f, 0.5f);
}

TEST_F(RaycastCarTest, CarBeachedWithItsWheelsInTheAirIsSetDownBesideIt) {
    // A block under the chassis, narrower than the wheel track and taller than the wheels reach.
    world.CreateBody(BoxBody(0.0f, Vec3(0.0f, 0.6f, 0.0f), Vec3(0.4f, 0.6f, 0.4f)));
    // The block's top is at y = 1.2, so the car drops onto it from just above.
    RaycastCar car(world, CarDesc{}, Vec3(0.0f, 2.2f, 0.0f), kIdentityRotation);
    // Full throttle from the start shows that the wheels find no grip and the car cannot free
    // itself.
    Drive(world, car, 2.5f, 1.0f);
    ASSERT_EQ(car.RightingCount(), 0);
    ASSERT_GT(world.GetPose(car.Body()).position.y, 1.0f) << "sitting on the block";
    Drive(world, car, 1.0f, 1.0f);
    // Being set down off an obstacle counts as a righting even though the car was never upside
    // down.
    EXPECT_EQ(car.RightingCount(), 1);
    Drive(world, car, 2.0f, 1.0f);
    const Vec3 p = world.GetPose(car.Body()).position;
    EXPECT_GT(glm::length(Vec2(p.x, p.z)), 2.0f) << "moved off the block";
    EXPECT_GT(car.Up().y, 0.95f);
}

// The wall is 2 m thick around z = 61, so its near face is at z = 60 and the car has a long
// run-up.
TEST_F(RaycastCarTest, CrashIntoAWallReportsTheSpeedItHitAt) {
    const BodyId wall =
        world.CreateBody(BoxBody(0.0f, Vec3(0.0f, 2.0f, 61.0f), Vec3(10.0f, 2.0f, 1.0f), 5));
    CarDesc desc;
    desc.userData = 42;
    auto car = SettledCar(desc);

    std::vector<ContactEvent> hits;
    float speedBefore = 0.0f;
    car->SetControls(1.0f, 0.0f, 0.0f);
    // Stops at the first step that reports a contact, with a cap of 600 steps in case the wall is
    // never reached.
    for (int i = 0; i < 600 && hits.empty(); ++i) {
        // Read before the step, since the collision has already changed the car's speed by the
        // time the step returns.
        speedBefore = car->SpeedMs();
        car->BeforeStep(kDt);
        world.Step(kDt);
        hits = world.Contacts();
    }

    // Exactly one event: the wheels rolling on the floor must not show up as contacts.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].a, wall);
    EXPECT_EQ(hits[0].b, car->Body());
    // The user data of the car's description comes back as the collider of its chassis.
    EXPECT_EQ(hits[0].colliderB, 42u);
    EXPECT_GT(speedBefore, 15.0f);
    EXPECT_NEAR(glm::length(hits[0].relativeVelocity), speedBefore, 0.1f * speedBefore);
    EXPECT_LT(std::abs(car->SpeedMs()), 0.5f * speedBefore);
}

TEST_F(RaycastCarTest, ChassisAndBodyPartsEnterTriggers) {
    BodyDesc zone = BoxBody(0.0f, Vec3(0.0f, 1.0f, 20.0f), Vec3(5.0f, 3.0f, 2.0f), 3);
    zone.trigger = true;
    const BodyId trigger = world.CreateBody(zone);
    CarDesc desc;
    desc.userData = 42;
    // A second box on the same body, 1.2 m up and 1 m behind, with user data of its own so that
    // the two entries can be told apart.
    desc.extraBoxes.push_back(Box(Vec3(0.3f), 99, Vec3(0.0f, 1.2f, -1.0f)));
    auto car = SettledCar(desc);

    std::vector<TriggerEntry> entries;
    car->SetControls(1.0f, 0.0f, 0.0f);
    for (int i = 0; i < 240; ++i) {
        car->BeforeStep(kDt);
        world.Step(kDt);
        // The list is gathered after each step, because the two boxes may enter the zone in
        // different steps.
        entries.insert(entries.end(), world.TriggerEntries().begin(), world.TriggerEntries().end());
    }

    // One entry for each collider. Repeats while the car is still inside the zone would raise the
    // count.
    ASSERT_EQ(entries.size(), 2u);
    std::vector<std::uint64_t> colliders{entries[0].otherCollider, entries[1].otherCollider};
    // Sorted so that the check does not depend on which box enters first.
    std::sort(colliders.begin(), colliders.end());
    EXPECT_EQ(colliders, (std::vector<std::uint64_t>{42, 99}));
    EXPECT_EQ(entries[0].trigger, trigger);
    EXPECT_EQ(entries[0].other, car->Body());
}

TEST_F(RaycastCarTest, ChassisOutlivesDestroyBodyButNotTheCar) {
    BodyId chassis = 0;
    {
        auto car = SettledCar();
        chassis = car->Body();
        LogCapture log;
        // The chassis belongs to the car, so a request from outside is refused with one log line
        // and the car drives on.
        world.DestroyBody(chassis);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(world.Exists(chassis));
        Drive(world, *car, 0.5f, 1.0f);
        EXPECT_GT(car->SpeedMs(), 1.0f);
    }
    EXPECT_FALSE(world.Exists(chassis));
    // What remains is the floor; the car's destructor has removed its own body.
    EXPECT_EQ(world.BodyCount(), 1u);
    // The world must still step once the car is gone.
    StepFor(world, 0.1f);
}

// Each case starts from a valid description and spoils one field, so a failure points at that
// field. The lambdas capture nothing, which lets them convert to a plain function pointer.
struct BadCar {
    const char* name;
    void (*spoil)(CarDesc&);
    friend std::ostream& operator<<(std::ostream& out, const BadCar& c) { return out << c.name; }
};

class RaycastCarBadDesc : public RaycastCarTest, public ::testing::WithParamInterface<BadCar> {};

TEST_P(RaycastCarBadDesc, GivesAnInertCarAndALogLine) {
    CarDesc desc;
    GetParam().spoil(desc);
    // Capturing starts before the car is built, because the constructor is what checks the
    // description.
    LogCapture log;

    RaycastCar car(world, desc, Vec3(0.0f, 1.0f, 0.0f), kIdentityRotation);
    // Controls and steps on an inert car must do nothing, as it has no body for them to act on.
    Drive(world, car, 0.2f, 1.0f, 1.0f);

    // Zero stands for no body, and the count below shows that nothing half-built was left in the
    // world.
    EXPECT_EQ(car.Body(), 0u);
    EXPECT_FALSE(log.Lines().empty());
    EXPECT_EQ(world.BodyCount(), 1u);
    EXPECT_EQ(car.WheelCount(), 0);
    EXPECT_EQ(car.SpeedMs(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Descs, RaycastCarBadDesc,
    ::testing::Values(BadCar{"NoMass", [](CarDesc& d) { d.mass = 0.0f; }},
                      BadCar{"NegativeWheel", [](CarDesc& d) { d.wheelRadius = -0.4f; }},
                      BadCar{"NanTopSpeed", [](CarDesc& d) { d.topSpeed = std::nanf(""); }},
                      BadCar{"FlatChassis", [](CarDesc& d) { d.chassisHalfExtents.y = 0.0f; }},
                      BadCar{"TwoBitLayer", [](CarDesc& d) { d.layer = 6; }}),
    [](const auto& named) { return std::string(named.param.name); });

TEST_F(RaycastCarTest, NonFiniteControlsAreLoggedAndTreatedAsZero) {
    auto car = SettledCar();
    LogCapture log;

    Drive(world, *car, 1.0f, std::nanf(""), 0.0f, 0.0f);

    // One line for the whole second: the bad value is reported when it is set, not again at each
    // step.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_NEAR(car->SpeedMs(), 0.0f, 0.1f);
}

// A scripted drive with turns, a crash into a wall and a loose crate; returns where it all ended.
std::vector<float> ScriptedRun() {
    // A fresh world for each run, so that no state carries over from one run to the next.
    PhysicsWorld world;
    AddFloor(world);
    world.CreateBody(BoxBody(0.0f, Vec3(10.0f, 2.0f, 25.0f), Vec3(10.0f, 2.0f, 1.0f)));
    const BodyId crate = world.CreateBody(BoxBody(50.0f, Vec3(1.0f, 0.5f, 12.0f)));
    RaycastCar car(world, CarDesc{}, Vec3(0.0f, 1.0f, 0.0f), kIdentityRotation);
    Drive(world, car, 1.0f, 0.0f);
    Drive(world, car, 2.0f, 1.0f, 0.1f);
    Drive(world, car, 1.5f, 1.0f, -0.6f);
    Drive(world, car, 1.0f, 0.3f, 1.0f, 0.5f);
    Drive(world, car, 1.5f, -1.0f, 0.2f);

    std::vector<float> state;
    // The car goes first: the determinism test reads values 0 and 2 as its x and z.
    for (BodyId id : {car.Body(), crate}) {
        const Pose pose = world.GetPose(id);
        const Vec3 v = world.LinearVelocity(id);
        state.insert(state.end(),
                     {pose.position.x, pose.position.y, pose.position.z, pose.rotation.w,
                      pose.rotation.x, pose.rotation.y, pose.rotation.z, v.x, v.y, v.z});
    }
    for (int i = 0; i < car.WheelCount(); ++i) {
        const Vec3 p = car.WheelPose(i).position;
        state.insert(state.end(), {p.x, p.y, p.z});
    }
    return state;
}

TEST(RaycastCarDeterminism, IdenticalRunsEndBitIdentical) {
    const std::vector<float> first = ScriptedRun();
    const std::vector<float> second = ScriptedRun();

    ASSERT_EQ(first.size(), second.size());
    // Compared without a tolerance, since even a difference in the last bit would grow over a
    // longer run.
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "value " << i;
    // The script must really move things, or matching would prove nothing.
    EXPECT_GT(std::abs(first[0]) + std::abs(first[2]), 5.0f);
}

TEST_F(RaycastCarTest, TyresSlipInASkidButNotRollingStraight) {
    auto car = SettledCar();
    Drive(world, *car, 2.0f, 1.0f);
    EXPECT_LT(car->Slip(), 0.1f) << "rolling straight on";

    // Thrown sideways at speed, as a ram does: the tyres slide across the floor.
    world.SetLinearVelocity(car->Body(), Vec3(12.0f, 0.0f, 0.0f));
    car->BeforeStep(kDt);
    world.Step(kDt);
    // Read after a single step, before the tyres have had time to stop the slide.
    EXPECT_GT(car->Slip(), 0.5f);
}

TEST_F(RaycastCarTest, InTheAirFullThrottleAndLockDoNotTwistTheCar) {
    auto car =
        std::make_unique<RaycastCar>(world, CarDesc{}, Vec3(0.0f, 12.0f, 0.0f), kIdentityRotation);
    // A second of falling, wheels nowhere near the floor.
    Drive(world, *car, 1.0f, 1.0f, 1.0f);
    // Free fall takes about 4.9 m in the first second, from 12 m down to roughly 7 m, so the
    // wheels have had nothing to push against.
    ASSERT_GT(world.GetPose(car->Body()).position.y, 5.0f);
    EXPECT_NEAR(world.AngularVelocity(car->Body()).y, 0.0f, 0.05f);
    EXPECT_NEAR(Yaw(car->Forward()), 0.0f, 0.02f);
}

// A car pressed against a wall at full throttle and full lock must scrape free: the player gives
// up on a car that sits pinned, and computer drivers would stall there too.
struct WallCase {
    // Positive throttle drives forwards and positive steer turns right, as in the tests above.
    const char* name;
    /// Heading of the car, degrees from facing the wall (0 nose first, 180 tail first, 90 along).
    float headingDegrees;
    float throttle;
    float steer;
    /// m/s along the wall at the start, for a car already sliding.
    float slideSpeed;
    friend std::ostream& operator<<(std::ostream& out, const WallCase& c) { return out << c.name; }
};

class RaycastCarAgainstAWall : public RaycastCarTest,
                               public ::testing::WithParamInterface<WallCase> {};

TEST_P(RaycastCarAgainstAWall, ScrapesFreeWithinOneSecond) {
    const WallCase& c = GetParam();
    const CarDesc desc;
    // The wall's face is the plane z = 0; the car stands on the -z side.
    world.CreateBody(BoxBody(0.0f, Vec3(0.0f, 2.0f, 1.0f), Vec3(100.0f, 2.0f, 1.0f)));
    const float heading = glm::radians(c.headingDegrees);
    // Far enough back that the chassis box's nearest corner just touches the face.
    const float reach = std::abs(std::cos(heading)) * desc.chassisHalfExtents.z +
                        std::abs(std::sin(heading)) * desc.chassisHalfExtents.x;
    auto car = SettledCar(desc, Vec3(0.0f, 1.0f, -reach - 0.3f));
    // Turns the car to its heading and puts it 2 cm short of the wall, at the height where its
    // springs had settled. At 90 degrees reach comes down to half the chassis width.
    car->SetDown(Vec3(0.0f, world.GetPose(car->Body()).position.y, -reach - 0.02f), heading);
    world.SetLinearVelocity(car->Body(), Vec3(c.slideSpeed, 0.0f, 0.0f));

    Drive(world, *car, 1.0f, c.throttle, c.steer);
    const Vec3 at = world.GetPose(car->Body()).position;
    // The first second is for getting free; the distance is measured over this half second alone,
    // and without its height.
    Drive(world, *car, 0.5f, c.throttle, c.steer);
    const Vec3 moved = world.GetPose(car->Body()).position - at;

    // Pinned, it would creep a few centimetres; free, it covers a metre in the half second.
    EXPECT_GT(glm::length(Vec3(moved.x, 0.0f, moved.z)), 1.0f);
    EXPECT_GT(car->Up().y, 0.8f) << "freed by rolling over";
}

// A heading of 45 points towards +x and the wall, so left lock turns the nose further in and right
// lock turns it away. At 180 the tail faces the wall, and it takes negative throttle to press
// against it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastCarAgainstAWall,
    ::testing::Values(WallCase{"HeadOnLockRight", 0.0f, 1.0f, 1.0f, 0.0f},
                      WallCase{"HeadOnLockLeft", 0.0f, 1.0f, -1.0f, 0.0f},
                      WallCase{"AngledLockIntoTheWall", 45.0f, 1.0f, -1.0f, 0.0f},
                      WallCase{"AngledLockAway", 45.0f, 1.0f, 1.0f, 0.0f},
                      WallCase{"SlidingLockIntoTheWall", 90.0f, 1.0f, -1.0f, 6.0f},
                      WallCase{"SlidingLockAway", 90.0f, 1.0f, 1.0f, 6.0f},
                      WallCase{"ReverseLockRight", 180.0f, -1.0f, 1.0f, 0.0f},
                      WallCase{"ReverseLockLeft", 180.0f, -1.0f, -1.0f, 0.0f}),
    [](const auto& named) { return std::string(named.param.name); });

}  // namespace
}  // namespace wf::test
