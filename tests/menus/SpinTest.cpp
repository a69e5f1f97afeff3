/*
 * Two spinning components are told apart by the letter case of their names: rotate turns about the
 * object's own axis, Rotate about the world vertical. Each test tilts its object so that the two
 * would give different results, then compares orientations a second apart.
 */
#include <gtest/gtest.h>

#include "platform/core/Math.h"
#include "tests/support/GameFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

const Vec3 kUp{0, 1, 0};
const Vec3 kRight{1, 0, 0};
const Vec3 kForward{0, 0, 1};

// Compares turned axes and not quaternions, because a quaternion and its negative describe the
// same rotation.
void ExpectNear(const Vec3& a, const Vec3& b, const char* what) {
    EXPECT_LT(glm::distance(a, b), 1e-3f) << what << ": (" << a.x << ", " << a.y << ", " << a.z
                                          << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

class SpinTest : public GameFixture {};

TEST_F(SpinTest, LowerCaseRotateTurnsAQuarterTurnASecondAboutItsOwnUpAxis) {
    Open({{"objects",
           {{{"name", "Wheel"},
             {"rotation", {30, 0, 20}},
             {"components", {{{"type", "rotate"}, {"axis", {0, 90, 0}}}}}}}}});
    const Quat start = At("/Wheel").placement.localRotation;
    Run(1.0f);
    const Quat now = At("/Wheel").placement.localRotation;
    ExpectNear(now * kUp, start * kUp, "its own up axis stays put though it is tilted");
    // A quarter turn about up takes forward to right, seen here in the tilted starting frame.
    ExpectNear(now * kForward, start * kRight, "its forward axis has turned a quarter turn");
    // One second plus three makes 4 x 90 = 360 degrees.
    Run(3.0f);
    ExpectNear(At("/Wheel").placement.localRotation * kForward, start * kForward,
               "four quarter turns bring it round");
}

TEST_F(SpinTest, RotateTurnsAHundredDegreesASecondAboutTheWorldVerticalKeepingItsTilt) {
    Open({{"objects",
           {{{"name", "Stand"},
             {"rotation", {0, 0, 15}},
             {"children",
              {{{"name", "Car"},
                {"rotation", {10, 30, 5}},
                {"components", {{{"type", "Rotate"}}}}}}}}}}});
    // World rotation is used here, since the stand's 15 degree tilt makes the car's local up
    // differ from the world's.
    const Quat start = At("/Stand/Car").placement.Rotation();
    Run(1.0f);
    const Quat now = At("/Stand/Car").placement.Rotation();
    const Quat turn = glm::angleAxis(glm::radians(100.0f), kUp);
    // The turn stands on the left, which applies it in world space after the starting orientation.
    for (const Vec3& axis : {kUp, kRight, kForward})
        ExpectNear(now * axis, turn * (start * axis), "each axis turned about the world vertical");
    const Vec3 before = ToEulerDegrees(start);
    const Vec3 after = ToEulerDegrees(now);
    EXPECT_NEAR(after.x, before.x, 1e-2f);
    EXPECT_NEAR(after.z, before.z, 1e-2f);
}

}  // namespace
}  // namespace wf::test
