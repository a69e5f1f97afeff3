#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/PhysicsTestHelpers.h"

namespace wf::test {
namespace {

// Floor, a wall across +z whose face is at z = 4.5, and a frictionless crate resting 4 m before it.
struct WallScene {
    WallScene() {
        floor = AddFloor(world, 1);
        wall = world.CreateBody(BoxBody(0.0f, Vec3(0.0f, 3.0f, 5.0f), Vec3(5.0f, 3.0f, 0.5f), 22));
        BodyDesc crateDesc = BoxBody(100.0f, Vec3(0.0f, 0.5f, 0.0f), Vec3(0.5f), 11);
        crateDesc.friction = 0.0f;
        crate = world.CreateBody(crateDesc);
        StepFor(world, 0.5f);
    }

    PhysicsWorld world;
    BodyId floor = 0;
    BodyId wall = 0;
    BodyId crate = 0;
};

TEST(PhysicsWorldContact, CrashAt20ReportsOneContactWithTheApproachVelocity) {
    WallScene scene;
    PhysicsWorld& world = scene.world;
    world.SetLinearVelocity(scene.crate, Vec3(0.0f, 0.0f, 20.0f));

    std::vector<ContactEvent> events;
    float speedAfterImpactStep = -1.0f;
    for (int i = 0; i < 120; ++i) {
        // Once it has hit, keep shoving it into the wall so that the contact rests.
        if (!events.empty()) world.AddForce(scene.crate, Vec3(0.0f, 0.0f, 2000.0f));
        world.Step(kDt);
        if (events.empty() && !world.Contacts().empty()) {
            speedAfterImpactStep = glm::length(world.LinearVelocity(scene.crate));
        }
        events.insert(events.end(), world.Contacts().begin(), world.Contacts().end());
    }

    ASSERT_EQ(events.size(), 1u);
    const ContactEvent& hit = events[0];
    ASSERT_EQ(hit.a, scene.wall);
    ASSERT_EQ(hit.b, scene.crate);
    EXPECT_EQ(hit.colliderA, 22u);
    EXPECT_EQ(hit.colliderB, 11u);
    // A is the wall, so relative velocity is wall minus crate.
    EXPECT_NEAR(glm::length(hit.relativeVelocity), 20.0f, 2.0f);
    EXPECT_LT(hit.relativeVelocity.z, -18.0f);
    EXPECT_LT(speedAfterImpactStep, 5.0f);
    ASSERT_FALSE(hit.points.empty());
    for (const ContactPoint& p : hit.points) {
        // From B (crate) towards A (wall), i.e. into the wall; out of the wall is its negative.
        EXPECT_GT(glm::dot(-p.normal, Vec3(0.0f, 0.0f, -1.0f)), 0.95f);
        EXPECT_NEAR(p.point.z, 4.5f, 0.4f);
    }
    EXPECT_NEAR(world.GetPose(scene.crate).position.z, 4.0f, 0.05f);
}

TEST(PhysicsWorldContact, ContactBeginsAgainAfterTheBodiesPart) {
    PhysicsWorld world;
    const BodyId floor = AddFloor(world, 1);
    const BodyId box = world.CreateBody(BoxBody(5.0f, Vec3(0.0f, 0.5f, 0.0f), Vec3(0.5f), 2));
    StepFor(world, 1.0f);

    world.SetPose(box, Vec3(0.0f, 3.0f, 0.0f), kIdentityRotation);
    std::vector<ContactEvent> events;
    for (int i = 0; i < 120; ++i) {
        world.Step(kDt);
        events.insert(events.end(), world.Contacts().begin(), world.Contacts().end());
    }

    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].a, floor);
    EXPECT_EQ(events[0].b, box);
    // A (floor) minus B (box) that fell 2.5 m: about +7 m/s upwards.
    EXPECT_NEAR(events[0].relativeVelocity.y, std::sqrt(2.0f * 9.81f * 2.5f), 0.7f);
    for (const ContactPoint& p : events[0].points)
        EXPECT_GT(glm::dot(p.normal, Vec3(0.0f, -1.0f, 0.0f)), 0.95f);
}

TEST(PhysicsWorldContact, PairsBeginningInOneStepComeOnceEachInPairOrder) {
    PhysicsWorld world;
    // A row of separate floor tiles, then one crate over each, made in a scrambled order so that
    // the pairs are not found in id order; all crates land in the same step.
    std::vector<BodyId> tiles(5);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        tiles[i] = world.CreateBody(
            BoxBody(0.0f, Vec3(3.0f * float(i), -0.5f, 0.0f), Vec3(1.0f, 0.5f, 1.0f), 10 + i));
    }
    std::vector<BodyId> crateOn(tiles.size());
    for (const std::size_t tile : {3u, 0u, 4u, 2u, 1u}) {
        crateOn[tile] = world.CreateBody(
            BoxBody(2.0f, Vec3(3.0f * float(tile), 1.5f, 0.0f), Vec3(0.5f), 40 + tile));
    }

    std::vector<ContactEvent> landing;
    for (int i = 0; i < 120 && landing.empty(); ++i) {
        world.Step(kDt);
        landing = world.Contacts();
    }

    ASSERT_EQ(landing.size(), tiles.size());
    for (std::size_t i = 0; i < landing.size(); ++i) {
        EXPECT_EQ(landing[i].a, tiles[i]) << "ordered by pair, each pair once";
        EXPECT_EQ(landing[i].b, crateOn[i]);
        EXPECT_EQ(landing[i].colliderA, 10u + i);
        EXPECT_EQ(landing[i].colliderB, 40u + i);
        EXPECT_FALSE(landing[i].points.empty());
    }
}

TEST(PhysicsWorldContact, RestingBodiesReportNothingNew) {
    PhysicsWorld world;
    AddFloor(world);
    // A row of three touching crates with a fourth on top of the middle one.
    for (int i = 0; i < 3; ++i) world.CreateBody(BoxBody(2.0f, Vec3(float(i), 0.5f, 0.0f)));
    world.CreateBody(BoxBody(2.0f, Vec3(1.0f, 1.5f, 0.0f)));
    StepFor(world, 1.0f);

    std::size_t later = 0;
    for (int i = 0; i < 180; ++i) {
        world.Step(kDt);
        later += world.Contacts().size();
    }
    EXPECT_EQ(later, 0u);
}

TEST(PhysicsWorldContact, AFieldOfRestingCratesReportsNothingNew) {
    // Scores of touching pairs, so that whether a pair touched before is looked up in a long list.
    PhysicsWorld world;
    AddFloor(world);
    for (int x = 0; x < 6; ++x) {
        for (int z = 0; z < 6; ++z) {
            world.CreateBody(BoxBody(2.0f, Vec3(float(x), 0.5f, float(z))));
        }
    }
    StepFor(world, 1.0f);

    std::size_t later = 0;
    for (int i = 0; i < 120; ++i) {
        world.Step(kDt);
        later += world.Contacts().size();
    }
    EXPECT_EQ(later, 0u);
}

TEST(PhysicsWorldContact, DestroyedBodyLeavesNoStaleContact) {
    PhysicsWorld world;
    AddFloor(world);
    const BodyId first = world.CreateBody(BoxBody(2.0f, Vec3(0.0f, 0.5f, 0.0f)));
    StepFor(world, 0.5f);

    world.DestroyBody(first);
    const BodyId second = world.CreateBody(BoxBody(2.0f, Vec3(0.0f, 0.5f, 0.0f)));
    world.Step(kDt);

    ASSERT_EQ(world.Contacts().size(), 1u);
    EXPECT_EQ(world.Contacts()[0].b, second);
}

}  // namespace
}  // namespace wf::test
