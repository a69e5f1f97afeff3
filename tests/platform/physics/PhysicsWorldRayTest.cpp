/*
 * Casts rays into small worlds and checks which body and collider they report, at what distance,
 * and when they report nothing. RayCast returns an optional, so tests assert that it holds a hit
 * before reading it. Some tests cast straight after a body is created or posed, with no step
 * between, while others step first to check that the ray follows where the simulation moved the
 * body. Malformed rays must give no hit and exactly one log line.
 */
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

#include "tests/support/PhysicsTestHelpers.h"

namespace wf::test {
namespace {

TEST(PhysicsWorldRay, DownwardRayHitsTheFloorAtItsDistance) {
    PhysicsWorld world;
    const BodyId floor = AddFloor(world, 77);

    // The direction has length 2, yet the distance below is 5 and not 2.5: it is measured in
    // metres, whatever the length of the direction.
    const auto hit = world.RayCast(Vec3(3.0f, 5.0f, -2.0f), Vec3(0.0f, -2.0f, 0.0f), 20.0f);

    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->body, floor);
    EXPECT_EQ(hit->collider, 77u);
    EXPECT_NEAR(hit->distance, 5.0f, 1e-3f);
    EXPECT_NEAR(hit->point.x, 3.0f, 1e-3f);
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit->point.z, -2.0f, 1e-3f);
    // The normal points out of the surface, back towards where the ray came from.
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
}

// targetFace is the distance at which the ray would meet the box, and hit says whether that lies
// within its reach.
struct ReachCase {
    const char* name;
    float targetFace;
    bool hit;
    friend std::ostream& operator<<(std::ostream& out, const ReachCase& c) { return out << c.name; }
};

class PhysicsWorldRayReach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(PhysicsWorldRayReach, StopsAtMaxDistance) {
    PhysicsWorld world;
    const float face = GetParam().targetFace;
    // With a half extent of 1, a centre at face + 1 puts the near side exactly at z = face.
    world.CreateBody(BoxBody(0.0f, Vec3(0.0f, 0.0f, face + 1.0f), Vec3(1.0f)));

    const auto hit = world.RayCast(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f), 100.0f);

    ASSERT_EQ(hit.has_value(), GetParam().hit);
    if (hit) {
        EXPECT_NEAR(hit->distance, face, 1e-2f);
        EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
    }
}

// The ray is 100 long: a face at 99 is met, and one at 100.5 is missed by half a metre.
INSTANTIATE_TEST_SUITE_P(Targets, PhysicsWorldRayReach,
                         ::testing::Values(ReachCase{"Within", 99.0f, true},
                                           ReachCase{"Beyond", 100.5f, false}),
                         [](const auto& named) { return std::string(named.param.name); });

TEST(PhysicsWorldRay, SkipsTriggersUnlessAsked) {
    PhysicsWorld world;
    const BodyId floor = AddFloor(world);
    BodyDesc zone = BoxBody(0.0f, Vec3(0.0f, 2.0f, 0.0f), Vec3(1.0f), 4);
    // The trigger hangs between the ray's start and the floor, so a ray that counts triggers meets
    // it first.
    zone.trigger = true;
    const BodyId trigger = world.CreateBody(zone);

    const auto past = world.RayCast(Vec3(0.0f, 10.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 20.0f);
    const auto into =
        world.RayCast(Vec3(0.0f, 10.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 20.0f, 0xFFFFFFFF, true);

    ASSERT_TRUE(past && into);
    EXPECT_EQ(past->body, floor);
    EXPECT_EQ(into->body, trigger);
    EXPECT_EQ(into->collider, 4u);
    // The zone's top is at 2 + 1 = 3, which is 7 below the start at 10.
    EXPECT_NEAR(into->distance, 7.0f, 1e-3f);
}

TEST(PhysicsWorldRay, MaskPicksLayers) {
    PhysicsWorld world;
    const BodyId floor = AddFloor(world);
    BodyDesc crateDesc = BoxBody(0.0f, Vec3(0.0f, 1.0f, 0.0f), Vec3(1.0f), 6);
    // One bit that the floor does not have, so a mask can pick either body. The crate's top at y =
    // 2 lies above the floor and is met first when both are allowed.
    crateDesc.layer = 16;
    const BodyId crate = world.CreateBody(crateDesc);
    const Vec3 from(0.0f, 10.0f, 0.0f);
    const Vec3 down(0.0f, -1.0f, 0.0f);

    EXPECT_EQ(world.RayCast(from, down, 20.0f)->body, crate);
    // Without bit 16 the ray goes on through the crate to the floor, so masked bodies do not block
    // it.
    EXPECT_EQ(world.RayCast(from, down, 20.0f, ~16u)->body, floor);
    EXPECT_EQ(world.RayCast(from, down, 20.0f, 16u)->body, crate);
    // Neither body is on layer 32, so the ray passes through both.
    EXPECT_FALSE(world.RayCast(from, down, 20.0f, 32u).has_value());
}

TEST(PhysicsWorldRay, NamesTheBoxOfAManyBoxBody) {
    PhysicsWorld world;
    BodyDesc desc = BoxBody(0.0f, Vec3(0.0f), Vec3(0.5f), 100);
    // Its own collider number tells it apart from the first box, which lies 3 m to the side of the
    // ray.
    desc.boxes.push_back(Box(Vec3(0.5f), 200, Vec3(3.0f, 0.0f, 0.0f)));
    world.CreateBody(desc);

    const auto hit = world.RayCast(Vec3(3.0f, 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 10.0f);

    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, 200u);
    // From y = 5 down to the box's top at 0.5.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
}

TEST(PhysicsWorldRay, SeesABodyWhereItWasJustMoved) {
    PhysicsWorld world;
    const BodyId box = world.CreateBody(BoxBody(0.0f, Vec3(0.0f), Vec3(0.5f)));

    // No step follows, so the ray must find the new pose at once, and the old place must be empty.
    world.SetPose(box, Vec3(30.0f, 0.0f, 0.0f), kIdentityRotation);

    const auto hit = world.RayCast(Vec3(30.0f, 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 10.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->body, box);
    EXPECT_FALSE(world.RayCast(Vec3(0.0f, 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 10.0f).has_value());
}

TEST(PhysicsWorldRay, SeesABodyWhereACollisionInTheLastStepKnockedIt) {
    PhysicsWorld world;
    // Bullet sweeps a body's bounds over the move it expects; a box at rest expects none.
    const BodyId struck = world.CreateBody(BoxBody(1.0f, Vec3(0.0f), Vec3(0.2f)));
    // Its right face is at -0.19 and the other's left face at -0.2, so they already overlap by 1
    // cm and the blow falls in the first step.
    const BodyId striker = world.CreateBody(BoxBody(1.0f, Vec3(-0.39f, 0.0f, 0.0f), Vec3(0.2f)));
    world.SetLinearVelocity(striker, Vec3(60.0f, 0.0f, 0.0f));

    world.Step(kDt);

    const Vec3 knocked = world.GetPose(struck).position;
    // The old bounds end near x = 0.2. A knock past 0.3 makes the ray below miss them, so it hits
    // only if the bounds were renewed after the collision.
    ASSERT_GT(knocked.x, 0.3f) << "the struck box still lies within its old bounds";
    const auto hit =
        world.RayCast(knocked + Vec3(0.0f, 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 10.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->body, struck);
}

TEST(PhysicsWorldRay, SeesAMovingBodysBoxFarFromItsOrigin) {
    PhysicsWorld world;
    // Turned -45 degrees about y, the box at (4, 0, -4) sits at (5.66, 0, 0) and reaches x = 7.07.
    BodyDesc desc = BoxBody(1.0f, Vec3(0.0f), Vec3(1.0f), 7);
    desc.boxes[0].localPosition = Vec3(-0.5f, 0.0f, 0.5f);
    desc.boxes.push_back(Box(Vec3(1.0f), 6, Vec3(4.0f, 0.0f, -4.0f)));
    desc.rotation = glm::angleAxis(glm::radians(-45.0f), Vec3(0.0f, 1.0f, 0.0f));
    const BodyId body = world.CreateBody(desc);
    // Makes the world work out bounds for a moving, turned body, rather than those set at
    // creation.
    world.Step(kDt);

    const Vec3 origin = world.GetPose(body).position;
    // Unturned, the boxes would reach only x = 5, so bounds that left out the rotation would lose
    // this hit at 6.8.
    const auto hit = world.RayCast(origin + Vec3(6.8f, 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 10.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->body, body);
    EXPECT_EQ(hit->collider, 6u);
}

TEST(PhysicsWorldRay, StartingInsideABoxPassesThroughIt) {
    PhysicsWorld world;
    const BodyId floor = AddFloor(world);
    world.CreateBody(BoxBody(0.0f, Vec3(0.0f, 1.0f, 0.0f), Vec3(1.0f)));

    // Starts at the box's centre and leaves through its underside, which lies on the floor's top
    // at y = 0. Only surfaces entered from outside count, so the floor is named.
    const auto hit = world.RayCast(Vec3(0.0f, 1.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 10.0f);

    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->body, floor);
    EXPECT_NEAR(hit->distance, 1.0f, 1e-3f);
}

// A ray with one unusable value; the rest of it would hit the floor.
struct BadRay {
    const char* name;
    Vec3 origin;
    Vec3 direction;
    float maxDistance;
    friend std::ostream& operator<<(std::ostream& out, const BadRay& c) { return out << c.name; }
};

class PhysicsWorldBadRays : public ::testing::TestWithParam<BadRay> {};

TEST_P(PhysicsWorldBadRays, LogAndHitNothing) {
    PhysicsWorld world;
    AddFloor(world);
    // Captures after the set-up, so the single line counted comes from the cast.
    LogCapture log;

    const BadRay& ray = GetParam();
    EXPECT_FALSE(world.RayCast(ray.origin, ray.direction, ray.maxDistance).has_value());
    EXPECT_EQ(log.Lines().size(), 1u);
}

const float kNan = std::numeric_limits<float>::quiet_NaN();

// A zero direction cannot be normalized, and an infinite distance gives no finite end point. A
// distance of zero is refused as an error, not treated as a plain miss.
INSTANTIATE_TEST_SUITE_P(
    Rays, PhysicsWorldBadRays,
    ::testing::Values(BadRay{"ZeroDirection", Vec3(0.0f, 5.0f, 0.0f), Vec3(0.0f), 10.0f},
                      BadRay{"NanOrigin", Vec3(kNan), Vec3(0.0f, -1.0f, 0.0f), 10.0f},
                      BadRay{"ZeroDistance", Vec3(0.0f, 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 0.0f},
                      BadRay{"InfiniteDistance", Vec3(0.0f, 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f),
                             std::numeric_limits<float>::infinity()}),
    [](const auto& named) { return std::string(named.param.name); });

}  // namespace
}  // namespace wf::test
