/*
 * Checks that the wheel nodes of a car follow its physics: up and down with the springs, round
 * with the speed, and sideways with the steering at the front. The fixture opens a scene with a
 * floor and a car whose four wheel children start where the springs hang fully out. The tests then
 * run the engine and compare each node's local placement with that start. The last one loads a
 * document with a bad wheel number instead.
 */
#include "platform/vehicles/WheelNode.h"

#include <gtest/gtest.h>

#include "platform/vehicles/CarDesc.h"
#include "tests/support/EngineFixture.h"

namespace wf::test {
namespace {

// DrivableCar's defaults: where each wheel hangs with its spring fully out.
const CarDesc kDesc{};
const float kX = kDesc.chassisHalfExtents.x + 0.3f;
const float kY = kDesc.centreOfMassDrop - kDesc.chassisHalfExtents.y;
const float kZ = kDesc.chassisHalfExtents.z - kDesc.wheelRadius;
// The order follows the wheel numbers: 0 and 1 in front, 2 and 3 at the rear, with even numbers on
// the -x side.
const Vec3 kRests[4] = {{-kX, kY, kZ}, {kX, kY, kZ}, {-kX, kY, -kZ}, {kX, kY, -kZ}};

class WheelNodeTest : public EngineFixture {
  protected:
    // The wheels are children of the car, so the positions given here are in the car's frame.
    void SetUp() override {
        EngineFixture::SetUp();
        nlohmann::json wheels = nlohmann::json::array();
        for (int i = 0; i < 4; ++i) {
            const Vec3& r = kRests[i];
            wheels.push_back({{"name", "Wheel" + std::to_string(i)},
                              {"position", {r.x, r.y, r.z}},
                              {"components", {{{"type", "WheelNode"}, {"wheel", i}}}}});
        }
        Open({{"objects",
               {{{"name", "Floor"},
                 {"position", {0, -0.5, 0}},
                 {"scale", {400, 1, 400}},
                 {"components", {{{"type", "BoxCollider"}}}}},
                {{"name", "Car"},
                 {"position", {0, 1, 0}},
                 {"components",
                  {{{"type", "PhysicalBody"}, {"mass", 1400}}, {{"type", "DrivableCar"}}}},
                 {"children", wheels}}}}});
    }
    SceneObject& Wheel(int i) { return At("/Car/Wheel" + std::to_string(i)); }
    DrivableCar& Car() { return *At("/Car").Get<DrivableCar>(); }
};

TEST_F(WheelNodeTest, StandingTheWheelsRestOnTheirSpringsWithoutTurning) {
    Run(1.5f);
    for (int i = 0; i < 4; ++i) {
        const Placement& p = Wheel(i).placement;
        // How far the spring is pressed in: zero when it hangs fully out, and growing as the wheel
        // moves up towards the body.
        const float travel = p.localPosition.y - kRests[i].y;
        // Loaded by the car's weight, within the spring's reach, and only up and down.
        EXPECT_GT(travel, 0.01f) << i;
        EXPECT_LE(travel, kDesc.suspensionRestLength) << i;
        EXPECT_FLOAT_EQ(p.localPosition.x, kRests[i].x) << i;
        EXPECT_FLOAT_EQ(p.localPosition.z, kRests[i].z) << i;
        // The wheel's centre sits where the physics has it.
        EXPECT_NEAR(At("/Car").placement.InverseTransformPoint(Car().WheelPose(i).position).y,
                    p.localPosition.y, 1e-3f)
            << i;
        const float roll = Wheel(i).Get<WheelNode>()->Roll();
        // Roll is kept within one turn, so a tiny roll backwards reads as nearly a full one: 6.27
        // is 0.013 short of a turn. Taking the smaller of the two ways round treats it as small.
        EXPECT_LT(std::min(roll, 2.0f * 3.14159265f - roll), 0.05f) << i << " rolled " << roll;
    }
}

TEST_F(WheelNodeTest, DrivingAndSteeringRightTheFrontWheelsTurnRightAndAllRoll) {
    // Lets the car settle first, so that its wheels have grip when the command arrives.
    Run(1.0f);
    Car().SetDriveCommand({1.0f, 1.0f, 0.0f});
    Run(0.6f);
    ASSERT_GT(Car().SpeedMs(), 1.0f);
    for (int i = 0; i < 4; ++i) {
        // The axle, which rolling leaves alone: steered right, it turns its +x end backwards.
        const Vec3 axle = Wheel(i).placement.localRotation * Vec3{1, 0, 0};
        // Taken from the local rotation, so the turning of the car itself does not add to the
        // angle and the rear wheels read zero.
        const float yaw = std::atan2(-axle.z, axle.x);
        if (i < 2) {
            EXPECT_GT(yaw, 0.2f) << "front wheel " << i << " steers right";
        } else {
            EXPECT_NEAR(yaw, 0.0f, 1e-3f) << "rear wheel " << i << " does not steer";
        }
        EXPECT_GT(Wheel(i).Get<WheelNode>()->Roll(), 0.1f) << i;
    }
}

TEST_F(WheelNodeTest, AWheelNumberOutsideTheFourStopsTheLoad) {
    std::string error;
    // Number 4 is the first one past the end. The load has to fail as a whole and fill in the
    // error text.
    EXPECT_FALSE(engine_->OpenDocument(
        "Bad",
        {{"objects", {{{"name", "W"}, {"components", {{{"type", "WheelNode"}, {"wheel", 4}}}}}}}},
        &error));
    // Looks for just the part that names the bad number and the range, so the text around it is
    // free to change.
    EXPECT_NE(error.find("wheel 4 is not 0..3"), std::string::npos) << error;
}

}  // namespace
}  // namespace wf::test
