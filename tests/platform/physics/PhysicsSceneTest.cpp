/*
 * Runs small scenes through the engine's physics and checks what comes back to the scene objects.
 * Each test opens a JSON scene, lets it run for some simulated seconds, and then reads positions,
 * recorded contacts or body counts. The tests cover falling and colliding bodies, triggers, ray
 * casts, bodies that are hidden, destroyed or split off, and cars driven by command or by a
 * computer driver. Some tests also change objects between runs, to see that the physics keeps up
 * with the scene.
 */
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicalBody.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/vehicles/ComputerDriver.h"
#include "platform/vehicles/DrivableCar.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/SceneJson.h"

namespace wf::test {
namespace {

using nlohmann::json;

/// Remembers what the physics delivered to its object.
class Witness : public Component {
  public:
    std::vector<Contact> contacts;
    std::vector<TriggerContact> entries;
    static void Describe(ComponentInfoBuilder<Witness>& d) { d.Name("Witness"); }

  protected:
    void OnContact(const Contact& c) override { contacts.push_back(c); }
    void OnTriggerEntered(const TriggerContact& t) override { entries.push_back(t); }
};

/// A chase driver made concrete for the test.
class TestDriver : public ComputerDriver {
  public:
    static void Describe(ComponentInfoBuilder<TestDriver>& d) {
        d.Name("TestDriver");
        // The class describes nothing but its name itself, so the fields that the scenes set on
        // it, such as targetChase, rely on this call.
        DescribeShared(d);
    }
};

class PhysicsSceneTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Scenes name component types by string, so both types have to be registered before a test
        // opens one.
        ComponentRegistry::Register<Witness>();
        ComponentRegistry::Register<TestDriver>();
    }
};

TEST_F(PhysicsSceneTest, BodyFallsOntoStaticFloorAndItsObjectFollows) {
    Open({{"objects",
           {Floor(),
            Box("Crate", {0, 5, 0}, {1, 1, 1}, {{{"type", "PhysicalBody"}, {"mass", 10.0}}})}}});
    // The crate drops 4.5 units, which takes about one second at earth gravity and leaves the rest
    // of the time to settle. Its centre then rests half its height above the floor.
    Run(3.0f);
    const Vec3 p = At("/Crate").placement.Position();
    EXPECT_NEAR(p.y, 0.5f, 0.05f) << "resting on the floor";
    EXPECT_NEAR(p.x, 0.0f, 0.01f);
}

TEST_F(PhysicsSceneTest, ContactReachesBothObjectsWithTheApproachSpeed) {
    // The ram's front starts at z 0.5 and the wall's near face is at 19.5, so at speed 20 they
    // meet after 0.95 seconds, well within the run. Zero friction keeps the ram from slowing on
    // the way.
    Open({{"objects",
           {Floor(), Box("Wall", {0, 1, 20}, {10, 2, 1}, {{{"type", "Witness"}}}),
            Box("Ram", {0, 0.6f, 0}, {1, 1, 1},
                {{{"type", "PhysicalBody"}, {"mass", 100.0}, {"friction", 0.0}},
                 {{"type", "Witness"}}})}}});
    Run(1.0f / 60.0f);
    At("/Ram").Get<PhysicalBody>()->SetVelocity({0, 0, 20});
    Run(1.5f);
    auto& ram = *At("/Ram").Get<Witness>();
    auto& wall = *At("/Wall").Get<Witness>();
    std::vector<Contact> hits;
    // The ram also touches the floor, so its contacts have to be narrowed down to those with the
    // wall.
    for (const auto& c : ram.contacts) {
        if (c.other == &At("/Wall")) hits.push_back(c);
    }
    ASSERT_EQ(hits.size(), 1u) << "one contact as it began, none while it rests";
    EXPECT_NEAR(glm::length(hits[0].relativeVelocity), 20.0f, 2.0f);
    ASSERT_FALSE(hits[0].points.empty());
    EXPECT_LT(hits[0].points[0].normal.z, -0.9f) << "normals point from the wall towards the ram";
    // The wall stands on the floor, but neither of them has a body, so the ram must be the one
    // contact it records.
    ASSERT_EQ(wall.contacts.size(), 1u);
    EXPECT_EQ(wall.contacts[0].other, &At("/Ram"));
    // Each side sees the relative velocity from its own point of view, so the two vectors are
    // opposite and their dot product is about 20 * -20 = -400.
    EXPECT_NEAR(glm::dot(wall.contacts[0].relativeVelocity, hits[0].relativeVelocity), -400.0f,
                80.0f);
}

TEST_F(PhysicsSceneTest, TriggerSeesEachEnteringColliderWithItsOwnObject) {
    json car = Box("Car", {0, 0.6f, -10}, {2, 1, 4},
                   {{{"type", "PhysicalBody"}, {"mass", 100.0}, {"friction", 0.0}}});
    car["tag"] = "MyCars";
    car["children"] = {Box("Wheel", {1, 0, 0}, {0.5f, 0.5f, 0.5f})};
    // The trigger spans heights 0.6 to 2.6, which clears the floor but catches the car passing
    // through. The floor must not appear among the entries.
    json gate = {{"name", "Gate"},
                 {"position", {0, 1.6f, 0}},
                 {"components",
                  {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {6, 2, 2}}},
                   {{"type", "Witness"}}}}};
    Open({{"objects", {Floor(), gate, car}}});
    Run(1.0f / 60.0f);
    At("/Car").Get<PhysicalBody>()->SetVelocity({0, 0, 10});
    Run(2.0f);
    const auto& entries = At("/Gate").Get<Witness>()->entries;
    ASSERT_EQ(entries.size(), 2u);
    std::set<std::string> names;
    for (const auto& e : entries) {
        names.insert(e.other->name);
        // The wheel has a collider but no body of its own, so it reports itself as the object that
        // entered and the car as the body it belongs to.
        EXPECT_EQ(e.otherBody, &At("/Car"));
    }
    EXPECT_EQ(names, (std::set<std::string>{"Car", "Wheel"}));
}

TEST_F(PhysicsSceneTest, MovedTriggerFollowsItsObject) {
    json gate = {{"name", "Gate"},
                 {"position", {50, 1.6f, 0}},
                 {"components",
                  {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {4, 2, 4}}},
                   {{"type", "Witness"}}}}};
    Open({{"objects",
           {Floor(), gate,
            Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, {{{"type", "PhysicalBody"}, {"mass", 5.0}}})}}});
    Run(0.5f);
    // The gate starts 50 units away, which proves that the entry counted later comes from the
    // move.
    EXPECT_TRUE(At("/Gate").Get<Witness>()->entries.empty());
    At("/Gate").placement.SetPosition({0, 1.6f, 0});  // the game jumps it onto the crate
    // The gate has no body, so nothing but its object's placement can carry the collider along.
    // Over the crate, the gate's span from 0.6 upwards overlaps the crate's top at 1.
    Run(0.1f);
    EXPECT_EQ(At("/Gate").Get<Witness>()->entries.size(), 1u);
}

TEST_F(PhysicsSceneTest, RayCastNamesTheBodyObjectOrNoneForScenery) {
    Open({{"objects",
           {Floor(), Box("Wall", {0, 1, 30}, {10, 2, 1}),
            Box("Crate", {0, 0.5f, 10}, {1, 1, 1}, {{{"type", "PhysicalBody"}, {"mass", 5.0}}})}}});
    Run(0.2f);
    PhysicsScene& physics = *PhysicsScene::Of(GetScene());
    // The crate stands in front of the wall on this line, so the nearer hit must win. Its near
    // face is at 10 - 0.5 = 9.5.
    auto hit = physics.RayCast({0, 0.5f, 0}, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, &At("/Crate"));
    EXPECT_NEAR(hit->distance, 9.5f, 0.05f);
    // At x = 3 the ray passes beside the crate, which ends at 0.5, and reaches the wall. With no
    // body to name, the hit still tells which object owns the collider.
    auto wall = physics.RayCast({3, 1, 0}, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->body, nullptr);
    EXPECT_EQ(wall->collider, &At("/Wall"));
}

TEST_F(PhysicsSceneTest, HiddenAndDestroyedBodiesLeaveTheWorld) {
    Open({{"objects",
           {Floor(),
            Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, {{{"type", "PhysicalBody"}, {"mass", 5.0}}})}}});
    Run(0.1f);
    PhysicsWorld& world = PhysicsScene::Of(GetScene())->World();
    const std::size_t before = world.BodyCount();
    At("/Crate").SetActive(false);
    // Checked with no step in between: hiding must take the body out at once, while showing and
    // destroying are given a short run to take effect.
    EXPECT_EQ(world.BodyCount(), before - 1);
    At("/Crate").SetActive(true);
    Run(0.1f);
    EXPECT_EQ(world.BodyCount(), before);
    GetScene().Destroy(At("/Crate"));
    Run(0.1f);
    EXPECT_EQ(world.BodyCount(), before - 1);
}

// The bumper starts as a bare child with neither collider nor body. It gets both while still
// attached and is then moved to the root of the scene, after which it must fall alone.
TEST_F(PhysicsSceneTest, PartKnockedLooseFallsAsABodyOfItsOwn) {
    json car = Box("Car", {0, 0.6f, 0}, {2, 1, 4}, {{{"type", "PhysicalBody"}, {"mass", 100.0}}});
    car["children"] = {{{"name", "Bumper"}, {"position", {3, 1.5f, 0}}}};
    Open({{"objects", {Floor(), car}}});
    Run(0.5f);
    // The reference is kept because the path /Car/Bumper no longer leads to the object once it has
    // left its parent.
    SceneObject& bumper = At("/Car/Bumper");
    bumper.Add<BoxCollider>()->size = {1, 0.3f, 0.3f};
    bumper.Add<PhysicalBody>()->mass = 2.0f;
    bumper.SetParent(nullptr, true);
    Run(2.0f);
    // Half the bumper's height of 0.3 is 0.15, so it must be lying flat on the floor.
    EXPECT_NEAR(bumper.placement.Position().y, 0.15f, 0.1f) << "fell to the floor";
    EXPECT_NEAR(At("/Car").placement.Position().y, 0.5f, 0.05f) << "the car kept its own body";
}

TEST_F(PhysicsSceneTest, DrivableCarDrivesWhereItsCommandSays) {
    Open({{"objects", {Floor(), CarObject("Car", {0, 1, 0})}}});
    Run(0.5f);
    auto* car = At("/Car").Get<DrivableCar>();
    ASSERT_NE(car->Car(), nullptr);
    // The first value is the throttle and the last is the brake. Full throttle must move the car
    // towards +z, and full brake further down must bring it to a stop.
    car->SetDriveCommand({1.0f, 0.0f, 0.0f});
    Run(3.0f);
    EXPECT_GT(At("/Car").placement.Position().z, 10.0f);
    EXPECT_GT(car->SpeedMs(), 8.0f);
    // The car's own speed reading and the velocity of its body come by different routes and must
    // agree.
    EXPECT_NEAR(glm::length(At("/Car").Get<PhysicalBody>()->Velocity()), car->SpeedMs(), 1.0f);
    car->SetDriveCommand({0.0f, 0.0f, 1.0f});
    Run(3.0f);
    EXPECT_LT(std::abs(car->SpeedMs()), 0.5f);
}

TEST_F(PhysicsSceneTest, HiddenCarLeavesTheWorldAndDrivesAgainWhenShown) {
    Open({{"objects", {Floor(), CarObject("Car", {0, 1, 0})}}});
    Run(0.5f);
    PhysicsWorld& world = PhysicsScene::Of(GetScene())->World();
    const std::size_t withCar = world.BodyCount();
    At("/Car").SetActive(false);
    Run(0.5f);  // stepping with the car gone must not touch its old vehicle
    EXPECT_EQ(world.BodyCount(), withCar - 1);
    At("/Car").SetActive(true);
    Run(0.2f);
    EXPECT_EQ(world.BodyCount(), withCar);
    // The body count alone would not show that the car works again, so it also has to take a
    // command and cover some ground.
    auto* car = At("/Car").Get<DrivableCar>();
    car->SetDriveCommand({1.0f, 0.0f, 0.0f});
    Run(2.0f);
    EXPECT_GT(At("/Car").placement.Position().z, 5.0f);
}

// The wall spans x from -20 to 20 across the straight line to the goal, so driving directly at the
// target would get stuck. The driver has to swing about 20 units sideways to pass it.
TEST_F(PhysicsSceneTest, ComputerDriverGoesAroundAWallToItsTarget) {
    json driver = CarObject("Chaser", {0, 1, -30});
    driver["components"].push_back(
        {{"type", "TestDriver"}, {"_AIType", 1}, {"targetChase", "/Goal"}});
    Open({{"objects",
           {Floor(),
            Box("Wall", {0, 2, 0}, {40, 4, 2}),
            {{"name", "Goal"}, {"position", {0, 0, 30}}},
            driver}}});
    float closest = 1e9f;
    // Allows up to 160 slices of a quarter second, 40 seconds in all. Measuring after each slice
    // catches the car as it comes near, even if it would drive on past the goal, and lets the test
    // stop early.
    for (int i = 0; i < 40 * 4; ++i) {
        Run(0.25f);
        closest =
            std::min(closest, glm::distance(At("/Chaser").placement.Position(), Vec3{0, 0.5f, 30}));
        if (closest < 4.0f) break;
    }
    EXPECT_LT(closest, 4.0f) << "reached the target on the far side of the wall";
}

// With no targetChase set, the driver must hold the brake fully and leave the throttle at zero.
// The push to speed 10 gives the brake something to stop, so the last check shows that the command
// really reaches the car.
TEST_F(PhysicsSceneTest, DriverWithoutTargetBrakes) {
    json driver = CarObject("Idle", {0, 1, 0});
    driver["components"].push_back({{"type", "TestDriver"}, {"_AIType", 1}});
    Open({{"objects", {Floor(), driver}}});
    Run(0.5f);
    At("/Idle").Get<PhysicalBody>()->SetVelocity({0, 0, 10});
    Run(3.0f);
    const auto& cmd = At("/Idle").Get<DrivableCar>()->Command();
    EXPECT_EQ(cmd.throttle, 0.0f);
    EXPECT_EQ(cmd.brake, 1.0f);
    EXPECT_LT(glm::length(At("/Idle").Get<PhysicalBody>()->Velocity()), 0.5f);
}

}  // namespace
}  // namespace wf::test
