/*
 * Checks how a stuck computer-driven car is put back on open floor, first as a whole in a running
 * scene and then through the search for a free spot alone. The whole run pens a car in with crates
 * and watches it leave, land upright and resume its chase. The search tests build the navigation
 * mesh from the opened scene and ask for a spot around the origin, with a car or trigger volume in
 * the way or with too little floor. A document has to be opened before the physics scene or the
 * mesh is used.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/physics/PhysicalBody.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/vehicles/ArenaNavigation.h"
#include "platform/vehicles/ComputerDriver.h"
#include "platform/vehicles/DrivableCar.h"
#include "platform/vehicles/SetDownSpot.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/SceneJson.h"

namespace wf::test {
namespace {

using nlohmann::json;

// A concrete driver with nothing beyond the shared description, so that a scene document can name
// it as a component type.
class PenDriver : public ComputerDriver {
  public:
    static void Describe(ComponentInfoBuilder<PenDriver>& d) {
        d.Name("PenDriver");
        DescribeShared(d);
    }
};

// Distance over the ground; height is left out so that a drop or a bounce does not count as moving
// away.
float Flat(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

class SetDownTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Registered before a test opens its document, since the document refers to the type by
        // name.
        ComponentRegistry::Register<PenDriver>();
    }
    PhysicsScene& Physics() { return *PhysicsScene::Of(GetScene()); }
};

TEST_F(SetDownTest, ACarPennedInIsSetDownOnOpenFloorFacingItsTarget) {
    json car = CarObject("Penned", {0, 0.8f, 0});
    car["components"].push_back({{"type", "PenDriver"}, {"_AIType", 1}, {"targetChase", "/Goal"}});
    // Crates closing in on all four sides: no way to drive or back out of it.
    Open({{"objects",
           {Floor(120),
            Box("Front", {0, 1, 3.0f}, {4, 2, 1}),
            Box("Back", {0, 1, -3.0f}, {4, 2, 1}),
            Box("Left", {-1.8f, 1, 0}, {1, 2, 5}),
            Box("Right", {1.8f, 1, 0}, {1, 2, 5}),
            {{"name", "Goal"}, {"position", {30, 0, 0}}},
            car}}});
    Run(3.5f);
    // The pen must still hold the car after 3.5 s, otherwise driving out of it would pass for
    // being set down.
    ASSERT_LT(Flat(At("/Penned").placement.Position(), Vec3{0.0f}), 1.0f) << "the pen held it";
    Run(2.0f);
    const Vec3 at = At("/Penned").placement.Position();
    EXPECT_GT(Flat(at, Vec3{0.0f}), 4.0f) << "still in the pen";
    EXPECT_LT(at.y, 1.5f) << "resting on the floor";
    const DrivableCar& drivable = *At("/Penned").Get<DrivableCar>();
    EXPECT_GT(drivable.Up().y, 0.95f) << "on its wheels";
    // Being set down is counted apart from righting, so this stays at zero.
    EXPECT_EQ(drivable.Rightings(), 0) << "set down, not righted";
    // Chasing again: the goal lies east, so the car soon heads that way.
    Run(1.0f);
    EXPECT_GT(drivable.Forward().x, 0.5f);
}

struct TakenCase {
    const char* name;
    bool zone;
    Vec2 expected;  // |x| and z of the spot
};

class TakenSpots : public SetDownTest, public ::testing::WithParamInterface<TakenCase> {};

// Straight ahead, on the first ring, is where a car is parked (its flank also reaches the spots
// 30 degrees either side); with the zone, a capture volume
// also lies over the spots either side of it.
TEST_P(TakenSpots, AreSkippedForTheFreeSpotNearestTheTarget) {
    // Parked 5 m ahead, right on the first ring, whose radius is also 5 m.
    json objects = {Floor(120), CarObject("Parked", {0, 0.8f, 5})};
    if (GetParam().zone) {
        objects.push_back(
            {{"name", "Zone"},
             {"position", {0, 1.5f, 5}},
             {"components",
              {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {12, 2, 4}}}}}});
    }
    Open({{"objects", objects}});
    Run(1.0f);
    const NavMesh* mesh = ArenaNavigation::Of(Physics());
    ASSERT_NE(mesh, nullptr);
    const Vec3 target{0, 0, 40};
    const auto spot = SetDownSpot::Find(*mesh, Physics(), Vec3{0.0f}, 0.0f, {1.0f, 2.1f}, target);
    ASSERT_TRUE(spot.has_value());
    // Spots to the left and right are equally near the target, so either side is accepted.
    EXPECT_NEAR(std::abs(spot->ground.x), GetParam().expected.x, 0.3f);
    EXPECT_NEAR(spot->ground.z, GetParam().expected.y, 0.3f);
    // Heading zero points along +z, so its cosine is the z share of the direction to the target.
    // The sign of the heading drops out, which suits both sides.
    EXPECT_NEAR(std::cos(spot->heading), (target.z - spot->ground.z) / Flat(spot->ground, target),
                0.01f)
        << "faces the target";
}

// The spots lie 5 m out. At 60 degrees that is 5 * sin 60 = 4.33 and 5 * cos 60 = 2.5, the first
// one clear of the parked car. The zone reaches from z = 3 to 7, and a car at z = 2.5 would stick
// into it, so the choice moves on to 90 degrees: 5 and 0.
INSTANTIATE_TEST_SUITE_P(Cases, TakenSpots,
                         ::testing::Values(TakenCase{"ByACar", false, {4.33f, 2.5f}},
                                           TakenCase{"ByATriggerVolume", true, {5.0f, 0.0f}}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(SetDownTest, NoSpotWhenTheFloorEndsCloserThanTheFirstRing) {
    Open({{"objects", {Floor(8)}}});
    Run(0.5f);
    const NavMesh* mesh = ArenaNavigation::Of(Physics());
    ASSERT_NE(mesh, nullptr);
    // The search also runs without a target, and gives an empty result rather than a spot off the
    // floor.
    EXPECT_FALSE(SetDownSpot::Find(*mesh, Physics(), Vec3{0.0f}, 0.0f, {1.0f, 2.1f}, std::nullopt));
}

}  // namespace
}  // namespace wf::test
