#include "platform/vehicles/WheelPoser.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wf {
namespace {

constexpr float kPi = 3.14159265f;
const Vec3 kRest{-1.5f, -0.2f, 1.4f};

struct PoseCase {
    const char* name;
    WheelMotion motion;
    Vec3 position;
    /// A point of the wheel in its own frame, and where the pose must carry it (car frame,
    /// relative to the wheel's centre).
    Vec3 probe;
    Vec3 lands;
};

class WheelPoses : public ::testing::TestWithParam<PoseCase> {};

TEST_P(WheelPoses, PutTheWheelWhereItsMotionSays) {
    const PoseCase& c = GetParam();
    const Pose pose = WheelPoser::Local(kRest, c.motion);
    EXPECT_LT(glm::distance(pose.position, c.position), 1e-5f) << c.name;
    EXPECT_LT(glm::distance(pose.rotation * c.probe, c.lands), 1e-5f)
        << c.name << ": lands at " << (pose.rotation * c.probe).x << ", "
        << (pose.rotation * c.probe).y << ", " << (pose.rotation * c.probe).z;
}

const Vec3 kTop{0, 1, 0};
const Vec3 kAxle{1, 0, 0};
const Vec3 kNose{0, 0, 1};

INSTANTIATE_TEST_SUITE_P(
    Table, WheelPoses,
    ::testing::Values(
        PoseCase{"AtRest", {}, kRest, kTop, kTop},
        // Rolling forwards carries the top of the tyre forwards.
        PoseCase{"QuarterRollForwards", {kPi / 2, 0, 0}, kRest, kTop, kNose},
        PoseCase{"RollLeavesTheAxle", {1.3f, 0, 0}, kRest, kAxle, kAxle},
        // Steering right turns the wheel's nose towards +x.
        PoseCase{"SteerRight", {0, 0.3f, 0}, kRest, kNose, {std::sin(0.3f), 0, std::cos(0.3f)}},
        PoseCase{"SteerLeftAxle", {0, -0.4f, 0}, kRest, kAxle, {std::cos(0.4f), 0, std::sin(0.4f)}},
        // The spring pushes the wheel straight up the car, turned or not.
        PoseCase{"Compressed", {0, 0.5f, 0.12f}, kRest + Vec3{0, 0.12f, 0}, kTop, kTop},
        // Rolled half a turn then steered: the nose points back and to the left.
        PoseCase{"HalfRollSteered",
                 {kPi, 0.5f, 0.05f},
                 kRest + Vec3{0, 0.05f, 0},
                 kNose,
                 {-std::sin(0.5f), 0, -std::cos(0.5f)}}),
    [](const auto& param) { return std::string(param.param.name); });

struct RollCase {
    float roll;
    float speedMs;
    float seconds;
    float radius;
    float expected;
};

class WheelRolls : public ::testing::TestWithParam<RollCase> {};

TEST_P(WheelRolls, ByTheDistanceOverTheRadiusKeptInOneTurn) {
    const RollCase& c = GetParam();
    EXPECT_NEAR(WheelPoser::Roll(c.roll, c.speedMs, c.seconds, c.radius), c.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, WheelRolls,
                         ::testing::Values(RollCase{0.0f, 10.0f, 0.1f, 0.5f, 2.0f},
                                           RollCase{0.0f, -10.0f, 0.1f, 0.5f, 2 * kPi - 2.0f},
                                           RollCase{6.0f, 5.0f, 0.1f, 0.5f, 7.0f - 2 * kPi},
                                           RollCase{1.0f, 0.0f, 1.0f, 0.5f, 1.0f},
                                           RollCase{1.0f, 10.0f, 0.1f, 0.0f, 1.0f},
                                           // A minute at top speed stays in one turn.
                                           RollCase{0.0f, 22.0f, 60.0f, 0.6f,
                                                    std::fmod(22.0f * 60.0f / 0.6f, 2 * kPi)}));

}  // namespace
}  // namespace wf
