/*
 * Checks smoothFollowPosition by moving a car and reading where the camera ends up. The camera
 * should take the car's x and its z less the distance at once, while its height eases toward the
 * car's height plus an offset. OpenFollower rebuilds the scene for each damping, so each case
 * starts again from height 0.
 */
#include <gtest/gtest.h>

#include "tests/cameras/LookCameraFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

class SmoothFollowPositionTest : public LookCameraFixture {
  protected:
    void OpenFollower(float damping) {
        Open({{"objects",
               {{{"name", "Car"}, {"position", {4, 2, 10}}},
                {{"name", "Camera"},
                 {"position", {0, 0, 0}},
                 {"rotation", {15, 40, 0}},
                 {"components",
                  {{{"type", "smoothFollowPosition"},
                    {"target", "/Car"},
                    {"distance", 6},
                    {"height", 5},
                    {"heightDamping", damping}}}}}}}});
    }
    Vec3 CameraAt() { return At("/Camera").placement.Position(); }
};

struct HeightCase {
    float damping;
    float afterOneFrame;  ///< height after one frame of 1/60 s, from 0 toward 2 + 5
};

TEST_F(SmoothFollowPositionTest, TheHeightEasesByDampingTimesTheFrameWhileTheRestFollowsAtOnce) {
    const HeightCase cases[] = {
        {0.0f, 0.0f},          // no easing: it keeps its height
        {3.0f, 7.0f * 0.05f},  // 3/s for 1/60 s closes 5 % of the gap
        {600.0f, 7.0f},        // more than the whole gap in a frame: it settles, never overshoots
    };
    for (const HeightCase& c : cases) {
        OpenFollower(c.damping);
        engine_->Frame(1.0f / 60.0f);
        EXPECT_NEAR(CameraAt().y, c.afterOneFrame, 1e-4f) << "damping " << c.damping;
        EXPECT_NEAR(CameraAt().x, 4.0f, 1e-5f);
        EXPECT_NEAR(CameraAt().z, 10.0f - 6.0f, 1e-5f) << "behind along the world's -z";
    }
    OpenFollower(3.0f);
    // Each frame leaves 95 % of the gap, so after 180 frames about 0.0007 of the 7 m remains,
    // inside the tolerance.
    RunAt(60, 3.0f);
    const float settled = CameraAt().y;
    EXPECT_NEAR(settled, 7.0f, 1e-3f);
    // The goal height becomes 4 + 5 = 9, so one frame lifts the camera from about 7 to 7.1.
    At("/Car").placement.SetPosition({-2, 4, 0});
    engine_->Frame(1.0f / 60.0f);
    EXPECT_NEAR(CameraAt().x, -2.0f, 1e-5f);
    EXPECT_NEAR(CameraAt().z, -6.0f, 1e-5f);
    EXPECT_NEAR(CameraAt().y, settled + (9.0f - settled) * 0.05f, 1e-4f) << "only the height lags";
}

TEST_F(SmoothFollowPositionTest, ItNeverTurnsItsObjectAndStaysPutWithoutATarget) {
    OpenFollower(3.0f);
    const Quat turned = At("/Camera").placement.Rotation();
    RunAt(60, 0.5f);
    EXPECT_NEAR(std::abs(glm::dot(At("/Camera").placement.Rotation(), turned)), 1.0f, 1e-6f);
    GetScene().Destroy(At("/Car"));
    // One frame lets the removal take effect before the resting position is noted.
    engine_->Frame(1.0f / 60.0f);
    const Vec3 left = CameraAt();
    RunAt(60, 0.5f);
    EXPECT_EQ(CameraAt(), left);
}

}  // namespace
}  // namespace wf::test
