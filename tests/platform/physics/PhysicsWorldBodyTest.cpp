/*
 * Builds a fresh PhysicsWorld in each test, acts on bodies in it and reads the result back through
 * the getters. Most tests set up, give forces, velocities or poses, advance with Step or StepFor,
 * then check, so the order of those calls is part of what is tested. Parameterized suites keep
 * their cases in small structs whose name labels the generated test. Refused input is judged by
 * counting captured log lines and by checking that the body count is unchanged and the world can
 * still step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/PhysicsTestHelpers.h"

namespace wf::test {
namespace {

TEST(PhysicsWorldBody, DroppedBoxComesToRestOnTheFloor) {
    PhysicsWorld world;
    AddFloor(world);
    const BodyId box = world.CreateBody(BoxBody(10.0f, Vec3(0.0f, 3.0f, 0.0f)));
    // Id 0 means that creation was refused, so there would be no body to follow and the test stops
    // here.
    ASSERT_NE(box, 0u);

    // The centre drops 2.5 m, which takes sqrt(2 * 2.5 / 9.81) = 0.71 s, so 3 s leaves over two
    // seconds for any bounce to die out.
    StepFor(world, 3.0f);

    EXPECT_NEAR(world.GetPose(box).position.y, 0.5f, 0.03f);
    EXPECT_LT(glm::length(world.LinearVelocity(box)), 0.05f);
}

// One pairing of masks; rests says whether the box should be held by the floor or fall through it.
struct LayerCase {
    const char* name;
    std::uint32_t boxMask;
    std::uint32_t floorMask;
    bool rests;
    friend std::ostream& operator<<(std::ostream& out, const LayerCase& c) { return out << c.name; }
};

class PhysicsWorldLayers : public ::testing::TestWithParam<LayerCase> {};

TEST_P(PhysicsWorldLayers, BothMasksMustAcceptTheOtherLayer) {
    const LayerCase& c = GetParam();
    PhysicsWorld world;
    AddFloor(world, 0, c.floorMask);
    BodyDesc desc = BoxBody(10.0f, Vec3(0.0f, 1.0f, 0.0f));
    // A layer is a single bit. This one is the bit that ~4u leaves out of the floor's mask and
    // that 4u alone lets in.
    desc.layer = 4;
    desc.mask = c.boxMask;
    const BodyId box = world.CreateBody(desc);

    StepFor(world, 2.0f);

    const float y = world.GetPose(box).position.y;
    if (c.rests) {
        EXPECT_NEAR(y, 0.5f, 0.03f);
    } else {
        // Free fall for 2 s covers about 19 m, so a box that passed through the floor is far below
        // -5, and one that was merely slowed would fail.
        EXPECT_LT(y, -5.0f);
    }
}

// The two refusing cases each clear one bit on one side only, so a test that asked for either mask
// instead of both would let the box rest. ExactBits keeps just the needed bits: the box accepts
// the floor's layer 1 and the floor accepts the box's layer 4.
INSTANTIATE_TEST_SUITE_P(Cases, PhysicsWorldLayers,
                         ::testing::Values(LayerCase{"BothAccept", 0xFFFFFFFF, 0xFFFFFFFF, true},
                                           LayerCase{"FloorRefusesBox", 0xFFFFFFFF, ~4u, false},
                                           LayerCase{"BoxRefusesFloor", ~1u, 0xFFFFFFFF, false},
                                           LayerCase{"ExactBits", 1u, 4u, true}),
                         [](const auto& named) { return std::string(named.param.name); });

TEST(PhysicsWorldBody, BoxAddedAtRunTimeCollidesAndNamesItsCollider) {
    PhysicsWorld world;
    // A static shelf far to the side; the falling box would miss it without the new box.
    const BodyId shelf =
        world.CreateBody(BoxBody(0.0f, Vec3(10.0f, 0.0f, 0.0f), Vec3(1.0f, 0.5f, 1.0f), 1));
    const BodyId box = world.CreateBody(BoxBody(5.0f, Vec3(0.0f, 3.0f, 0.0f), Vec3(0.5f), 9));
    // Lets the box start falling, so the new collider joins a world that is already in motion.
    StepFor(world, 0.2f);

    // The position is local to the shelf: 10 - 10 puts the new box at x = 0, under the falling
    // one, with its top at y = 0.5.
    world.AddBox(shelf, Box(Vec3(1.0f, 0.5f, 1.0f), 2, Vec3(-10.0f, 0.0f, 0.0f)));
    bool touchedNewBox = false;
    for (int i = 0; i < 120; ++i) {
        world.Step(kDt);
        // Contacts has to be read after each step, because a touch is reported in the step where
        // it begins and not again while the bodies rest.
        for (const ContactEvent& e : world.Contacts()) {
            touchedNewBox = touchedNewBox || (e.a == shelf && e.colliderA == 2 && e.colliderB == 9);
        }
    }

    EXPECT_TRUE(touchedNewBox);
    // Top of the new box at 0.5 plus the falling box's half height of 0.5.
    EXPECT_NEAR(world.GetPose(box).position.y, 1.0f, 0.03f);
    // Growing a body must not shift its own origin, even though the new box lies 10 m from it.
    EXPECT_EQ(world.GetPose(shelf).position, Vec3(10.0f, 0.0f, 0.0f));
    // At x = z = 0.8 the ray passes beside the fallen box, which reaches 0.5, yet still meets the
    // added one, which reaches 1.0.
    const auto hit = world.RayCast(Vec3(0.8f, 5.0f, 0.8f), Vec3(0.0f, -1.0f, 0.0f), 10.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->body, shelf);
    EXPECT_EQ(hit->collider, 2u);
}

// Turning rate from one step of an off-centre force, about the y axis.
float SpinAfterOffCentrePush(PhysicsWorld& world, BodyId body) {
    const Vec3 centre = world.GetPose(body).position;
    // The arm is 1 m along x and the force 600 N along z, so the torque about y is -600 N m; the
    // sign is dropped on return because only the rate is compared.
    world.AddForceAtPoint(body, Vec3(0.0f, 0.0f, 600.0f), centre + Vec3(1.0f, 0.0f, 0.0f));
    world.Step(kDt);
    return std::abs(world.AngularVelocity(body).y);
}

TEST(PhysicsWorldBody, AddedBoxFarFromTheCentreMakesTheBodyHarderToTurn) {
    PhysicsWorld world;
    const BodyId plain = world.CreateBody(BoxBody(10.0f, Vec3(0.0f, 0.0f, 0.0f)));
    // At 50 m the two bodies stay clear of each other, even when the added boxes reach 3.5 m out.
    const BodyId grown = world.CreateBody(BoxBody(10.0f, Vec3(50.0f, 0.0f, 0.0f)));
    // The two boxes sit at equal distances on either side, so the centre of mass stays at the
    // body's origin and the push keeps the same 1 m arm.
    world.AddBox(grown, Box(Vec3(0.5f), 0, Vec3(3.0f, 0.0f, 0.0f)));
    world.AddBox(grown, Box(Vec3(0.5f), 0, Vec3(-3.0f, 0.0f, 0.0f)));

    // Each call steps the shared world once and reads the spin at once, so the later step cannot
    // alter the first result.
    const float plainSpin = SpinAfterOffCentrePush(world, plain);
    const float grownSpin = SpinAfterOffCentrePush(world, grown);

    EXPECT_GT(plainSpin, 0.0f);
    EXPECT_GT(grownSpin, 0.0f);
    // Ten kilograms spread evenly over three unit cubes, two of them 3 m out, would have an
    // inertia of about 62 kg m² against 1.7 for one cube. The bound of a fifth leaves ample room
    // for other ways of sharing the mass.
    EXPECT_LT(grownSpin, 0.2f * plainSpin);
}

TEST(PhysicsWorldBody, SetMassScalesImpulsesButNotGravity) {
    PhysicsWorld world;
    const BodyId light = world.CreateBody(BoxBody(10.0f, Vec3(0.0f)));
    const BodyId heavy = world.CreateBody(BoxBody(10.0f, Vec3(10.0f, 0.0f, 0.0f)));
    // Set after creation, so the world has to renew what it derived from the first mass.
    world.SetMass(heavy, 20.0f);

    world.AddImpulse(light, Vec3(10.0f, 0.0f, 0.0f));
    world.AddImpulse(heavy, Vec3(10.0f, 0.0f, 0.0f));
    world.Step(kDt);

    // An impulse of 10 N s gives 10 / 10 = 1 m/s here and 10 / 20 = 0.5 m/s to the heavier body.
    EXPECT_NEAR(world.LinearVelocity(light).x, 1.0f, 0.01f);
    EXPECT_NEAR(world.LinearVelocity(heavy).x, 0.5f, 0.01f);
    // Gravity is an acceleration, so both fall alike. A pull still worked out for 10 kg would give
    // the 20 kg body only half of it.
    EXPECT_NEAR(world.LinearVelocity(heavy).y, world.LinearVelocity(light).y, 1e-4f);
    EXPECT_NEAR(world.LinearVelocity(heavy).y, -9.81f * kDt, 0.01f);
}

TEST(PhysicsWorldBody, ForceActsDuringTheNextStepOnly) {
    PhysicsWorld world;
    BodyDesc desc = BoxBody(2.0f, Vec3(0.0f));
    // Without damping the second step leaves the speed untouched, so the two readings can be
    // compared as equal.
    desc.linearDamping = 0.0f;
    const BodyId body = world.CreateBody(desc);

    world.AddForce(body, Vec3(120.0f, 0.0f, 0.0f));
    world.Step(kDt);
    const float afterPush = world.LinearVelocity(body).x;
    world.Step(kDt);

    // 120 N on 2 kg is 60 m/s², which over a step of 1/60 s gives 1 m/s. Had the force stayed on,
    // the next reading would be 2.
    EXPECT_NEAR(afterPush, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(world.LinearVelocity(body).x, afterPush);
}

TEST(PhysicsWorldBody, FrozenAxisDoesNotTurn) {
    PhysicsWorld world;
    const BodyId body = world.CreateBody(BoxBody(10.0f, Vec3(0.0f)));
    world.SetRotationFrozen(body, false, true, false);

    // Pushing forward at a point right of and above the centre turns it about both x and y.
    world.AddForceAtPoint(body, Vec3(0.0f, 0.0f, 600.0f), Vec3(1.0f, 1.0f, 0.0f));
    world.Step(kDt);

    const Vec3 spin = world.AngularVelocity(body);
    // Compared exactly: a frozen axis takes no spin at all, not merely a small one.
    EXPECT_EQ(spin.y, 0.0f);
    EXPECT_GT(spin.x, 0.1f);
    // Freezing an axis must not hold back the body's travel: the same push still moves it along z.
    EXPECT_GT(world.LinearVelocity(body).z, 0.0f);
}

TEST(PhysicsWorldBody, KinematicBodyPushesDynamicOnesAndIsNotPushed) {
    PhysicsWorld world;
    AddFloor(world);
    // Parked 3 cm short of the crate, so the first move already touches it.
    BodyDesc pusherDesc = BoxBody(0.0f, Vec3(-1.03f, 1.05f, 0.0f), Vec3(0.5f, 1.0f, 1.0f));
    // Mass 0 alone would make a static body; this flag makes it one that is moved by SetPose and
    // carries dynamic bodies along.
    pusherDesc.kinematic = true;
    const BodyId pusher = world.CreateBody(pusherDesc);
    const BodyId crate = world.CreateBody(BoxBody(5.0f, Vec3(0.0f, 0.5f, 0.0f)));
    // Settles the crate first, so that it is at rest when the pusher reaches it.
    StepFor(world, 0.5f);

    std::vector<ContactEvent> hits;
    for (int i = 1; i <= 40; ++i) {
        // 5 cm per step is 3 m/s.
        world.SetPose(pusher, Vec3(-1.03f + 0.05f * float(i), 1.05f, 0.0f), kIdentityRotation);
        world.Step(kDt);
        for (const ContactEvent& e : world.Contacts()) {
            if (e.a == pusher && e.b == crate) hits.push_back(e);
        }
    }

    // 40 moves of 0.05 m from -1.03 end at 0.97, just where it was posed, so the crate did not
    // push it back.
    EXPECT_FLOAT_EQ(world.GetPose(pusher).position.x, 0.97f);
    // The pusher's front face ends at 0.97 + 0.5 = 1.47, and the crate's centre has to be ahead of
    // it.
    EXPECT_GT(world.GetPose(crate).position.x, 1.4f);
    // The crate may bounce ahead and be caught again; the first touch is the one from rest.
    ASSERT_FALSE(hits.empty());
    // Velocity of a minus b: the pusher's 3 m/s less the still crate's 0. This holds only if the
    // world derives a velocity from the change of pose.
    EXPECT_NEAR(hits[0].relativeVelocity.x, 3.0f, 0.3f);
}

TEST(PhysicsWorldBody, IdsAreNeverReusedAndDestroyedBodiesAreGone) {
    PhysicsWorld world;
    const BodyId first = world.CreateBody(BoxBody(1.0f, Vec3(0.0f)));
    world.DestroyBody(first);
    const BodyId second = world.CreateBody(BoxBody(1.0f, Vec3(0.0f)));

    EXPECT_NE(first, 0u);
    // Ids keep rising after a destroy, so an id held from before cannot come to name a newer body.
    EXPECT_GT(second, first);
    EXPECT_FALSE(world.Exists(first));
    EXPECT_TRUE(world.Exists(second));
    EXPECT_EQ(world.BodyCount(), 1u);
}

TEST(PhysicsWorldBody, UserDataIsKept) {
    PhysicsWorld world;
    BodyDesc desc = BoxBody(1.0f, Vec3(0.0f));
    // Wider than 32 bits, so storing it in a narrower type would lose its top digits.
    desc.userData = 0xABCDEF0123ull;
    EXPECT_EQ(world.UserData(world.CreateBody(desc)), 0xABCDEF0123ull);
}

struct BadCall {
    const char* name;
    /// Gets a dynamic box and the static floor it rests on.
    std::function<void(PhysicsWorld&, BodyId box, BodyId floor)> call;
    friend std::ostream& operator<<(std::ostream& out, const BadCall& c) { return out << c.name; }
};

class PhysicsWorldBadCalls : public ::testing::TestWithParam<BadCall> {};

// Each call names an unknown body, asks a dynamic-only thing of the static floor, or passes a
// non-finite or degenerate value: exactly one log line, and the world steps on unharmed.
TEST_P(PhysicsWorldBadCalls, LogOneLineAndChangeNothing) {
    PhysicsWorld world;
    const BodyId floor = AddFloor(world);
    const BodyId box = world.CreateBody(BoxBody(1.0f, Vec3(0.0f, 0.5f, 0.0f)));
    const Pose before = world.GetPose(box);
    // Starts after the set-up, so only lines from the bad call and the step after it are counted.
    LogCapture log;

    GetParam().call(world, box, floor);
    // A valid step follows even the StepZero and StepNan cases, and it must log nothing of its
    // own.
    world.Step(kDt);

    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(world.BodyCount(), 2u);
    EXPECT_NEAR(world.GetPose(box).position.y, before.position.y, 0.01f);
}

// The cases rely on no body having this id; each of their worlds makes only two.
const BodyId kUnknown = 4242;
const float kNan = std::numeric_limits<float>::quiet_NaN();

// Getters asked about an unknown body answer with zeros as well as logging. The cases that take f
// use the floor, which exists but has no velocity or mass to set.
INSTANTIATE_TEST_SUITE_P(
    Calls, PhysicsWorldBadCalls,
    ::testing::Values(
        BadCall{"Destroy", [](PhysicsWorld& w, BodyId, BodyId) { w.DestroyBody(kUnknown); }},
        BadCall{"AddBox",
                [](PhysicsWorld& w, BodyId, BodyId) { w.AddBox(kUnknown, Box(Vec3(1.0f))); }},
        BadCall{"AddFlatBox", [](PhysicsWorld& w, BodyId b,
                                 BodyId) { w.AddBox(b, Box(Vec3(1.0f, 0.0f, 1.0f))); }},
        BadCall{"SetPose", [](PhysicsWorld& w, BodyId,
                              BodyId) { w.SetPose(kUnknown, Vec3(0.0f), kIdentityRotation); }},
        BadCall{"SetPoseNan", [](PhysicsWorld& w, BodyId b,
                                 BodyId) { w.SetPose(b, Vec3(kNan), kIdentityRotation); }},
        BadCall{"SetPoseZeroRotation",
                [](PhysicsWorld& w, BodyId b, BodyId) {
                    // A quaternion of length zero cannot be normalized and so describes no
                    // rotation.
                    w.SetPose(b, Vec3(0.0f), Quat(0.0f, 0.0f, 0.0f, 0.0f));
                }},
        BadCall{"GetPose", [](PhysicsWorld& w, BodyId,
                              BodyId) { EXPECT_EQ(w.GetPose(kUnknown).position, Vec3(0.0f)); }},
        BadCall{"SetVelocity",
                [](PhysicsWorld& w, BodyId, BodyId) { w.SetLinearVelocity(kUnknown, Vec3(1.0f)); }},
        BadCall{"SetVelocityNan",
                [](PhysicsWorld& w, BodyId b, BodyId) { w.SetLinearVelocity(b, Vec3(kNan)); }},
        BadCall{"SetVelocityOfStatic",
                [](PhysicsWorld& w, BodyId, BodyId f) { w.SetLinearVelocity(f, Vec3(1.0f)); }},
        BadCall{"Velocity", [](PhysicsWorld& w, BodyId,
                               BodyId) { EXPECT_EQ(w.LinearVelocity(kUnknown), Vec3(0.0f)); }},
        BadCall{"SetSpin", [](PhysicsWorld& w, BodyId,
                              BodyId) { w.SetAngularVelocity(kUnknown, Vec3(1.0f)); }},
        BadCall{"Spin", [](PhysicsWorld& w, BodyId,
                           BodyId) { EXPECT_EQ(w.AngularVelocity(kUnknown), Vec3(0.0f)); }},
        BadCall{"Force", [](PhysicsWorld& w, BodyId, BodyId) { w.AddForce(kUnknown, Vec3(1.0f)); }},
        BadCall{"ForceNan", [](PhysicsWorld& w, BodyId b, BodyId) { w.AddForce(b, Vec3(kNan)); }},
        BadCall{"ForceAtPoint",
                [](PhysicsWorld& w, BodyId,
                   BodyId) { w.AddForceAtPoint(kUnknown, Vec3(1.0f), Vec3(0.0f)); }},
        BadCall{"Impulse",
                [](PhysicsWorld& w, BodyId, BodyId) { w.AddImpulse(kUnknown, Vec3(1.0f)); }},
        BadCall{"Freeze", [](PhysicsWorld& w, BodyId,
                             BodyId) { w.SetRotationFrozen(kUnknown, true, true, true); }},
        BadCall{"SetMass", [](PhysicsWorld& w, BodyId, BodyId) { w.SetMass(kUnknown, 1.0f); }},
        BadCall{"SetMassZero", [](PhysicsWorld& w, BodyId b, BodyId) { w.SetMass(b, 0.0f); }},
        BadCall{"SetMassOfStatic", [](PhysicsWorld& w, BodyId, BodyId f) { w.SetMass(f, 5.0f); }},
        BadCall{"UserData",
                [](PhysicsWorld& w, BodyId, BodyId) { EXPECT_EQ(w.UserData(kUnknown), 0u); }},
        BadCall{"StepZero", [](PhysicsWorld& w, BodyId, BodyId) { w.Step(0.0f); }},
        BadCall{"StepNan", [](PhysicsWorld& w, BodyId, BodyId) { w.Step(kNan); }}),
    [](const auto& named) { return std::string(named.param.name); });

// One way to make a valid description invalid; spoil edits it in place before the body is created.
struct BadDesc {
    const char* name;
    std::function<void(BodyDesc&)> spoil;
    friend std::ostream& operator<<(std::ostream& out, const BadDesc& c) { return out << c.name; }
};

class PhysicsWorldBadDescs : public ::testing::TestWithParam<BadDesc> {};

TEST_P(PhysicsWorldBadDescs, AreRefusedWithOneLogLine) {
    PhysicsWorld world;
    // Valid until spoilt, so a refusal can come only from the one field that the case changes.
    BodyDesc desc = BoxBody(1.0f, Vec3(0.0f));
    GetParam().spoil(desc);
    LogCapture log;

    EXPECT_EQ(world.CreateBody(desc), 0u);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(world.BodyCount(), 0u);
    // A refused body must leave nothing behind that would upset the next step.
    world.Step(kDt);
}

// A layer must have exactly one bit set, so both 3 (bits 1 and 2) and 0 are refused. Mass 0 is
// valid and means static, which is why the mass case goes below it. Damping is the share of speed
// lost per second and so cannot exceed 1.
INSTANTIATE_TEST_SUITE_P(
    Descs, PhysicsWorldBadDescs,
    ::testing::Values(
        BadDesc{"NoBoxes", [](BodyDesc& d) { d.boxes.clear(); }},
        BadDesc{"NegativeHalfExtent", [](BodyDesc& d) { d.boxes[0].halfExtents.y = -1.0f; }},
        BadDesc{"NanBoxPosition", [](BodyDesc& d) { d.boxes[0].localPosition.x = kNan; }},
        BadDesc{"TwoBitLayer", [](BodyDesc& d) { d.layer = 3; }},
        BadDesc{"NoLayer", [](BodyDesc& d) { d.layer = 0; }},
        BadDesc{"NegativeMass", [](BodyDesc& d) { d.mass = -1.0f; }},
        BadDesc{"NanPosition", [](BodyDesc& d) { d.position.z = kNan; }},
        BadDesc{"DampingAboveOne", [](BodyDesc& d) { d.linearDamping = 2.0f; }},
        BadDesc{"NegativeFriction", [](BodyDesc& d) { d.friction = -0.5f; }}),
    [](const auto& named) { return std::string(named.param.name); });

TEST(PhysicsWorldBody, OnlyABodyThatSleptThroughAStepIsSaidToHave) {
    PhysicsWorld world;
    AddFloor(world);
    const BodyId resting = world.CreateBody(BoxBody(1.0f, Vec3(0.0f, 0.2f, 0.0f), Vec3(0.2f)));
    world.Step(kDt);
    EXPECT_FALSE(world.SleptThroughStep(resting)) << "a new body starts awake";
    StepFor(world, 4.0f);
    ASSERT_TRUE(world.SleptThroughStep(resting)) << "a box at rest for seconds falls asleep";

    // Struck within the next step: woken and moved in that same step.
    const Vec3 before = world.GetPose(resting).position;
    // Its right face starts at -0.21, 1 cm short of the sleeper's at -0.2. At 30 m/s it covers 0.5
    // m in a step, so it strikes within the very next one.
    const BodyId striker = world.CreateBody(BoxBody(1.0f, Vec3(-0.41f, 0.2f, 0.0f), Vec3(0.2f)));
    world.SetLinearVelocity(striker, Vec3(30.0f, 0.0f, 0.0f));
    world.Step(kDt);
    EXPECT_NE(world.GetPose(resting).position.x, before.x);
    EXPECT_FALSE(world.SleptThroughStep(resting));

    // Teleported while asleep: awake for the step after.
    StepFor(world, 4.0f);
    ASSERT_TRUE(world.SleptThroughStep(resting));
    world.SetPose(resting, Vec3(5.0f, 0.2f, 0.0f), kIdentityRotation);
    world.Step(kDt);
    EXPECT_FALSE(world.SleptThroughStep(resting));
}

TEST(PhysicsWorldBody, StepTimerAccumulatesAndResets) {
    PhysicsWorld world;
    AddFloor(world);
    world.CreateBody(BoxBody(1.0f, Vec3(0.0f, 2.0f, 0.0f)));
    // Making bodies is not counted; only time spent in Step is.
    EXPECT_EQ(world.SecondsInStep(), 0.0);

    StepFor(world, 0.5f);
    // Only the sign is checked, as the time taken depends on the machine.
    EXPECT_GT(world.SecondsInStep(), 0.0);

    world.ResetStepTimer();
    EXPECT_EQ(world.SecondsInStep(), 0.0);
}

}  // namespace
}  // namespace wf::test
