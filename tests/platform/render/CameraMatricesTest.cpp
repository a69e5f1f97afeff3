/*
 * Checks how CameraMatrices::From turns a camera's pose, field of view and planes into axes and a
 * view-projection matrix. The convention is +x right, +y up and +z ahead, with depth from -1 at
 * the near plane to 1 at the far plane. ToNdc projects known points so that the tests can compare
 * screen positions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/render/CameraMatrices.h"
#include "tests/platform/render/RenderTestSupport.h"

namespace wf {
namespace {

// Divides by w, so it suits points in front of the camera; behind it w is negative and the result
// would be mirrored.
glm::vec3 ToNdc(const CameraMatrices& m, const Vec3& world) {
    const glm::vec4 clip = m.viewProjection * glm::vec4(world, 1.0f);
    return glm::vec3(clip) / clip.w;
}

TEST(CameraMatrices, LocalAxesLandWhereTheConventionSays) {
    CameraView view;
    view.position = {3, 2, -4};
    view.rotation = glm::angleAxis(glm::radians(30.0f), Vec3{0, 1, 0});  // yaw towards +x
    const CameraMatrices m = CameraMatrices::From(view, 16.0f / 9.0f);
    const Vec3 ahead = view.position + m.forward * 10.0f;

    const glm::vec3 centre = ToNdc(m, ahead);
    EXPECT_NEAR(centre.x, 0.0f, 1e-4f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-4f);
    EXPECT_GT(ToNdc(m, ahead + m.right).x, 0.05f);  // local +x is the right of the screen
    EXPECT_GT(ToNdc(m, ahead + m.up).y, 0.05f);     // local +y is up on screen
    // A yaw of 30 degrees gives sin 30 = 0.5 here.
    EXPECT_GT(m.forward.x, 0.4f);                   // yawing about +y turned +z towards +x

    // Stays in clip space because the sign of w is what tells behind from ahead.
    const glm::vec4 behind = m.viewProjection * glm::vec4(view.position - m.forward * 5.0f, 1.0f);
    EXPECT_LT(behind.w, 0.0f);
    EXPECT_NEAR(m.Depth(ahead), 10.0f, 1e-4f);
}

TEST(CameraMatrices, NearAndFarMapToTheDepthRange) {
    CameraView view;
    view.nearPlane = 0.5f;
    view.farPlane = 200.0f;
    const CameraMatrices m = CameraMatrices::From(view, 1.0f);
    EXPECT_NEAR(ToNdc(m, {0, 0, 0.5f}).z, -1.0f, 1e-3f);
    EXPECT_NEAR(ToNdc(m, {0, 0, 200.0f}).z, 1.0f, 1e-3f);
}

TEST(CameraMatrices, DegenerateViewsStillGiveFiniteMatrices) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CameraView bad;
    // A zero quaternion has no direction and cannot be normalised. The aspect ratio of 0 passed
    // below is unusable as well.
    bad.rotation = Quat{0, 0, 0, 0};
    bad.fovDegrees = 0.0f;
    bad.nearPlane = -1.0f;
    bad.farPlane = -5.0f;
    CameraView nanRotation;
    nanRotation.rotation = Quat{nan, 0, 0, 0};
    for (const CameraView& view : {bad, nanRotation}) {
        const CameraMatrices m = CameraMatrices::From(view, 0.0f);
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) ASSERT_TRUE(std::isfinite(m.viewProjection[c][r]));
        }
        // The first view asks for near -1 and far -5, so the planes in the result cannot simply be
        // those passed in.
        EXPECT_GT(m.farPlane, m.nearPlane);
    }
}

TEST(CameraMatrices, TestLookAtHelperAgreesWithTheConvention) {
    const CameraView view = test::LookAt({0, 5, -10}, {0, 0, 0});
    const CameraMatrices m = CameraMatrices::From(view, 1.0f);
    const glm::vec3 ndc = ToNdc(m, {0, 0, 0});
    EXPECT_NEAR(ndc.x, 0.0f, 1e-4f);
    EXPECT_NEAR(ndc.y, 0.0f, 1e-4f);
    EXPECT_NEAR(m.right.x, 1.0f, 1e-4f);  // looking towards +z, right is +x
}

}  // namespace
}  // namespace wf
