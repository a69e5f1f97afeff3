/*
 * Checks which entries a PhysicsWorld reports when bodies come into trigger volumes. The tests
 * build a small scene, move or push bodies, step the world by kDt and compare the collected
 * entries with the expected ones. An entry marks the start of an overlap between a trigger and one
 * box of another body, so a body that stays inside adds nothing in later steps. Collider ids such
 * as 5, 6 or 7 come back in the entries and tell which box of which body came in. The entry list
 * covers the latest step alone, which is why it is gathered after each Step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/PhysicsTestHelpers.h"

namespace wf::test {
namespace {

// Makes a trigger from a massless box. Extents are halves, so Vec3(1.0f) at the origin spans -1 to
// 1 on each axis. The default collider id 5 comes back as triggerCollider in the entries.
BodyId AddTrigger(PhysicsWorld& world, Vec3 halfExtents, Vec3 position = Vec3(0.0f),
                  std::uint64_t collider = 5, std::uint32_t mask = 0xFFFFFFFF) {
    BodyDesc desc = BoxBody(0.0f, position, halfExtents, collider);
    desc.trigger = true;
    desc.mask = mask;
    return world.CreateBody(desc);
}

// Describes a body that goes where SetPose puts it. The box list is taken by value and moved on,
// so a braced list can be passed without a second copy.
BodyDesc Kinematic(Vec3 position, std::vector<BoxShape> boxes) {
    BodyDesc desc;
    desc.kinematic = true;
    desc.position = position;
    desc.boxes = std::move(boxes);
    return desc;
}

// Appends after each step, not once at the end: with steps = 3, an entry made in the first step is
// no longer in the world's list after the third.
std::vector<TriggerEntry> StepAndCollect(PhysicsWorld& world, int steps = 1) {
    std::vector<TriggerEntry> entries;
    for (int i = 0; i < steps; ++i) {
        world.Step(kDt);
        entries.insert(entries.end(), world.TriggerEntries().begin(), world.TriggerEntries().end());
    }
    return entries;
}

TEST(PhysicsWorldTrigger, EntersOnlyWhenTheVolumesOverlapNotTheBounds) {
    PhysicsWorld world;
    const BodyId trigger = AddTrigger(world, Vec3(1.0f));
    // A cube turned 45 degrees about y, off the trigger's (1, 0, 1) corner: its bounds reach
    // x, z >= 1.6 - 0.707 = 0.89, inside the trigger's bounds, but its near face is 0.35 m away.
    BodyDesc desc = Kinematic(Vec3(1.6f, 0.0f, 1.6f), {Box(Vec3(0.5f), 6)});
    desc.rotation = glm::angleAxis(glm::radians(45.0f), Vec3(0.0f, 1.0f, 0.0f));
    const BodyId cube = world.CreateBody(desc);

    // Ten steps at rest, with the bounds overlapping all the while, must give no entry.
    EXPECT_TRUE(StepAndCollect(world, 10).empty());

    // Slide it along the diagonal towards the centre, 2 cm per step.
    std::vector<TriggerEntry> entries;
    float enteredAt = 0.0f;
    // The centre goes from 1.58 down to 0.4 on both x and z, well past the touching point, so the
    // later steps also check that a cube already inside is not reported again.
    for (int i = 1; i <= 60; ++i) {
        const float c = 1.6f - 0.02f * float(i);
        world.SetPose(cube, Vec3(c, 0.0f, c), desc.rotation);
        const auto now = StepAndCollect(world);
        // Keeps the position of the first entry only; a later one would still show up in the total
        // count below.
        if (entries.empty() && !now.empty()) enteredAt = c;
        entries.insert(entries.end(), now.begin(), now.end());
    }

    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].trigger, trigger);
    EXPECT_EQ(entries[0].other, cube);
    EXPECT_EQ(entries[0].triggerCollider, 5u);
    // Touching happens at 1 + 0.354 = 1.354. The first tried position below that is 1.34, so the
    // 0.03 tolerance covers the 0.02 stride and a little contact margin.
    EXPECT_EQ(entries[0].otherCollider, 6u);
    // The face touches the trigger's corner when the centre is 0.5 m from it along the diagonal.
    EXPECT_NEAR(enteredAt, 1.0f + 0.5f / std::sqrt(2.0f), 0.03f);
}

TEST(PhysicsWorldTrigger, ABodyKnockedInEntersInTheStepThatKnocksItIn) {
    PhysicsWorld world;
    // The trigger's near face is at x = 0.35 and the struck box ends at x = 0.2, so it starts 0.15
    // m short of the trigger.
    const BodyId trigger = AddTrigger(world, Vec3(0.25f), Vec3(0.6f, 0.0f, 0.0f));
    // Bullet sweeps a body's bounds over the move it expects; a box at rest expects none.
    const BodyId struck = world.CreateBody(BoxBody(1.0f, Vec3(0.0f), Vec3(0.2f), 6));
    // Its right face is at -0.19, 1 cm into the struck box's left face at -0.2, so the push
    // happens within the first step.
    const BodyId striker = world.CreateBody(BoxBody(1.0f, Vec3(-0.39f, 0.0f, 0.0f), Vec3(0.2f)));
    world.SetLinearVelocity(striker, Vec3(60.0f, 0.0f, 0.0f));

    const std::vector<TriggerEntry> entries = StepAndCollect(world);

    // Checks the premise first: unless the struck box really got in during this step, the entry
    // count below would say nothing.
    ASSERT_GT(world.GetPose(struck).position.x, 0.3f) << "the struck box is not in the trigger";
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].trigger, trigger);
    EXPECT_EQ(entries[0].other, struck);
}

TEST(PhysicsWorldTrigger, EachBoxOfABodyEntersOnItsOwn) {
    PhysicsWorld world;
    // At first box 8 spans x = -1.4 to -0.4 and reaches into the trigger, while box 7 spans -2.6
    // to -1.6 and stays out.
    const BodyId trigger = AddTrigger(world, Vec3(1.0f));
    const BodyId pair = world.CreateBody(Kinematic(
        Vec3(-1.5f, 0.0f, 0.0f),
        {Box(Vec3(0.5f), 7, Vec3(-0.6f, 0.0f, 0.0f)), Box(Vec3(0.5f), 8, Vec3(0.6f, 0.0f, 0.0f))}));

    const auto first = StepAndCollect(world, 3);
    // Now box 7 spans -1.1 to -0.1 and comes in. Box 8 is still inside at 0.1 to 1.1, so it must
    // not be reported a second time.
    world.SetPose(pair, Vec3(0.0f), kIdentityRotation);
    const auto second = StepAndCollect(world, 3);

    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].otherCollider, 8u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].otherCollider, 7u);
    EXPECT_EQ(second[0].trigger, trigger);
    EXPECT_EQ(second[0].other, pair);
}

TEST(PhysicsWorldTrigger, TwoBoxesArrivingTogetherGiveTwoEntries) {
    PhysicsWorld world;
    AddTrigger(world, Vec3(2.0f));
    const BodyId pair = world.CreateBody(Kinematic(
        Vec3(10.0f, 0.0f, 0.0f),
        {Box(Vec3(0.5f), 7, Vec3(-0.6f, 0.0f, 0.0f)), Box(Vec3(0.5f), 8, Vec3(0.6f, 0.0f, 0.0f))}));
    // Steps the pair while it is far outside, so that what follows is an arrival by movement and
    // not a body created inside.
    StepAndCollect(world, 2);

    world.SetPose(pair, Vec3(0.0f), kIdentityRotation);
    const auto entries = StepAndCollect(world, 3);

    ASSERT_EQ(entries.size(), 2u);
    // Boxes that arrive in the same step are reported in the order in which the body lists them.
    EXPECT_EQ(entries[0].otherCollider, 7u);
    EXPECT_EQ(entries[1].otherCollider, 8u);
}

TEST(PhysicsWorldTrigger, EntriesOfOneStepComeByTriggerThenVisitorThenBox) {
    PhysicsWorld world;
    // Two overlapping zones; visitors made out of place order, each arriving in both at once.
    const BodyId first = AddTrigger(world, Vec3(2.0f), Vec3(0.0f), 51);
    const BodyId second = AddTrigger(world, Vec3(2.0f), Vec3(1.0f, 0.0f, 0.0f), 52);
    std::vector<BodyId> visitors(3);
    for (std::size_t i = 0; i < visitors.size(); ++i) {
        visitors[i] =
            world.CreateBody(Kinematic(Vec3(20.0f + 5.0f * float(i), 0.0f, 0.0f),
                                       {Box(Vec3(0.2f), 60 + i, Vec3(0.0f, -0.5f, 0.0f)),
                                        Box(Vec3(0.2f), 70 + i, Vec3(0.0f, 0.5f, 0.0f))}));
    }
    StepAndCollect(world, 2);
    // The z positions do not rise with the visitor index, so an order taken from place would
    // differ from the expected one. At 0.9 m apart the 0.4 m wide boxes do not touch each other.
    const float across[] = {0.0f, 0.9f, -0.9f};
    // Moves the last visitor first, so the order of the SetPose calls cannot produce the expected
    // order either. The index is tested before it is lowered, which lets the unsigned counter stop
    // after 0.
    for (std::size_t v = visitors.size(); v-- > 0;)
        world.SetPose(visitors[v], Vec3(0.5f, 0.0f, across[v]), kIdentityRotation);

    // One step only, because the order is promised within a step and all visitors have to arrive
    // in the same one.
    const auto entries = StepAndCollect(world, 1);

    // Two triggers, three visitors and two boxes each make 12 entries.
    ASSERT_EQ(entries.size(), 12u);
    std::size_t n = 0;
    // For the first trigger the boxes are expected as 60, 70, 61, 71, 62, 72: the visitor counts
    // before the collider id, otherwise 61 would come ahead of 70.
    for (const BodyId trigger : {first, second}) {
        for (std::size_t v = 0; v < visitors.size(); ++v) {
            for (const std::uint64_t box : {60 + v, 70 + v}) {
                EXPECT_EQ(entries[n].trigger, trigger);
                EXPECT_EQ(entries[n].other, visitors[v]);
                EXPECT_EQ(entries[n].triggerCollider, trigger == first ? 51u : 52u);
                EXPECT_EQ(entries[n].otherCollider, box);
                ++n;
            }
        }
    }
    EXPECT_TRUE(StepAndCollect(world, 3).empty()) << "staying inside enters nothing new";
}

TEST(PhysicsWorldTrigger, LeavingAndComingBackEntersAgain) {
    PhysicsWorld world;
    AddTrigger(world, Vec3(1.0f));
    const BodyId body = world.CreateBody(Kinematic(Vec3(0.0f), {Box(Vec3(0.3f), 3)}));

    // A body created inside the trigger counts as entering, once over the three steps.
    const auto inside = StepAndCollect(world, 3);
    world.SetPose(body, Vec3(5.0f, 0.0f, 0.0f), kIdentityRotation);
    const auto outside = StepAndCollect(world, 3);
    world.SetPose(body, Vec3(0.2f, 0.0f, 0.0f), kIdentityRotation);
    const auto back = StepAndCollect(world, 3);

    EXPECT_EQ(inside.size(), 1u);
    EXPECT_TRUE(outside.empty());
    EXPECT_EQ(back.size(), 1u);
}

TEST(PhysicsWorldTrigger, IsNotSolidAndMakesNoContacts) {
    PhysicsWorld world;
    const BodyId floor = AddFloor(world);
    // A slab from y = 1.8 to 2.2, right in the path of the falling box.
    AddTrigger(world, Vec3(2.0f, 0.2f, 2.0f), Vec3(0.0f, 2.0f, 0.0f));
    const BodyId box = world.CreateBody(BoxBody(3.0f, Vec3(0.0f, 4.0f, 0.0f)));

    std::vector<ContactEvent> contacts;
    std::size_t entries = 0;
    for (int i = 0; i < 180; ++i) {
        world.Step(kDt);
        contacts.insert(contacts.end(), world.Contacts().begin(), world.Contacts().end());
        entries += world.TriggerEntries().size();
    }

    // The box has come to rest on the floor; had the slab held it up, its centre would be above
    // 2.2.
    EXPECT_NEAR(world.GetPose(box).position.y, 0.5f, 0.03f);
    EXPECT_EQ(entries, 1u);
    // The single contact is the landing on the floor, so passing through the slab made none.
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts[0].a, floor);
    EXPECT_EQ(contacts[0].b, box);
}

TEST(PhysicsWorldTrigger, DestroyedVisitorCanBeReplacedAndEnters) {
    PhysicsWorld world;
    AddTrigger(world, Vec3(1.0f));
    const BodyId first = world.CreateBody(Kinematic(Vec3(0.0f), {Box(Vec3(0.3f))}));
    StepAndCollect(world, 2);

    // No step runs between the removal and the replacement, so the world never sees the trigger
    // empty. An overlap remembered from the first body must not make the second one look as if it
    // had been inside already.
    world.DestroyBody(first);
    const BodyId second = world.CreateBody(Kinematic(Vec3(0.0f), {Box(Vec3(0.3f))}));
    const auto entries = StepAndCollect(world, 2);

    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].other, second);
}

TEST(PhysicsWorldTrigger, ATurnedBodyEntersWithABoxFarFromItsOrigin) {
    PhysicsWorld world;
    // The trigger starts at x = 6.3. The corners of the unturned bounds lie about 5.3 m from the
    // origin, so a search radius taken from them would miss it.
    AddTrigger(world, Vec3(0.3f), Vec3(6.6f, 0.0f, 0.0f));
    // Turned -45 degrees about y, the box at (4, 0, -4) sits at (5.66, 0, 0) and reaches x = 7.07,
    // further out than either corner of the body's unturned bounds lies from its origin.
    BodyDesc desc = Kinematic(Vec3(0.0f), {Box(Vec3(1.0f), 6, Vec3(4.0f, 0.0f, -4.0f)),
                                           Box(Vec3(1.0f), 7, Vec3(-0.5f, 0.0f, 0.5f))});
    desc.rotation = glm::angleAxis(glm::radians(-45.0f), Vec3(0.0f, 1.0f, 0.0f));
    const BodyId body = world.CreateBody(desc);

    const std::vector<TriggerEntry> entries = StepAndCollect(world);

    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].other, body);
    EXPECT_EQ(entries[0].otherCollider, 6u);
}

TEST(PhysicsWorldTrigger, SceneryIsSeenWhereverItOrTheTriggerIsMoved) {
    PhysicsWorld world;
    // The scenery below has zero mass and is not kinematic, so it moves only through SetPose, and
    // a change must be noticed by the very next step.
    const BodyId trigger = AddTrigger(world, Vec3(1.0f));
    EXPECT_TRUE(StepAndCollect(world, 2).empty());

    // Scenery made inside a trigger that has already looked around it.
    const BodyId made = world.CreateBody(BoxBody(0.0f, Vec3(0.5f, 0.0f, 0.0f), Vec3(0.2f), 7));
    std::vector<TriggerEntry> entries = StepAndCollect(world);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].other, made);

    // Scenery moved in from just outside.
    const BodyId moved = world.CreateBody(BoxBody(0.0f, Vec3(1.6f, 0.0f, 0.0f), Vec3(0.2f), 8));
    // It spans x = 1.4 to 1.8, clear of the trigger's face at 1.
    EXPECT_TRUE(StepAndCollect(world, 2).empty());
    world.SetPose(moved, Vec3(-0.5f, 0.0f, 0.0f), kIdentityRotation);
    entries = StepAndCollect(world);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].other, moved);

    // The trigger moved onto scenery far from where it was.
    const BodyId far = world.CreateBody(BoxBody(0.0f, Vec3(40.0f, 0.0f, 0.0f), Vec3(0.2f), 9));
    EXPECT_TRUE(StepAndCollect(world, 2).empty());
    world.SetPose(trigger, Vec3(40.0f, 0.0f, 0.0f), kIdentityRotation);
    // The two pieces left behind at the old place give no entry; only the one at the new place
    // does.
    entries = StepAndCollect(world);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].other, far);
}

// One row of the table: what the visitor is, the two masks, and whether an entry is expected. The
// name also becomes part of the test's name, so it must be a plain identifier.
struct VisitorCase {
    const char* name;
    float mass;
    bool kinematic;
    std::uint32_t visitorMask;
    std::uint32_t triggerMask;
    bool enters;
    // Lets GoogleTest print the case by its name instead of its raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const VisitorCase& c) {
        return out << c.name;
    }
};

class PhysicsWorldTriggerVisitors : public ::testing::TestWithParam<VisitorCase> {};

TEST_P(PhysicsWorldTriggerVisitors, SeeEveryKindOfBodyThatTheMasksAllow) {
    const VisitorCase& c = GetParam();
    PhysicsWorld world;
    const BodyId trigger = AddTrigger(world, Vec3(2.0f), Vec3(0.0f), 5, c.triggerMask);
    BodyDesc desc = BoxBody(c.mass, Vec3(0.0f), Vec3(0.5f), 9);
    desc.kinematic = c.kinematic;
    // The layer is a bit. A trigger mask of ~8u lacks it and so refuses this visitor. Both masks
    // have to allow the pair, as the last two cases show: refusal by either one is enough.
    desc.layer = 8;
    desc.mask = c.visitorMask;
    const BodyId visitor = world.CreateBody(desc);

    const auto entries = StepAndCollect(world, 3);

    if (!c.enters) {
        EXPECT_TRUE(entries.empty());
        return;
    }
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].trigger, trigger);
    EXPECT_EQ(entries[0].other, visitor);
    EXPECT_EQ(entries[0].otherCollider, 9u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PhysicsWorldTriggerVisitors,
    ::testing::Values(VisitorCase{"Static", 0.0f, false, 0xFFFFFFFF, 0xFFFFFFFF, true},
                      VisitorCase{"Kinematic", 0.0f, true, 0xFFFFFFFF, 0xFFFFFFFF, true},
                      VisitorCase{"Dynamic", 4.0f, false, 0xFFFFFFFF, 0xFFFFFFFF, true},
                      VisitorCase{"TriggerMaskRefuses", 4.0f, false, 0xFFFFFFFF, ~8u, false},
                      VisitorCase{"VisitorMaskRefuses", 0.0f, false, ~1u, 0xFFFFFFFF, false}),
    [](const auto& named) { return std::string(named.param.name); });

}  // namespace
}  // namespace wf::test
