/*
 * Exercises the free-fly camera controller with an InputState that the fixture owns and lends to
 * the engine, so a test writes keys and mouse motion straight into it and then runs a frame. The
 * tests cover the mount built on creation, movement along the camera's own axes, turning with the
 * right button, and starting and stopping beside a scene that has its own camera. A last fixture
 * leaves the input out to show what a run without a window does. Expected distances are tied to
 * the frame length, so kStep and the numbers in the cases belong together.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "cameras/CameraController.h"
#include "platform/input/InputState.h"
#include "tests/support/GameFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

constexpr float kStep = 1.0f / 60.0f;

// Compares by distance, so `within` bounds the whole vector's error and not each component's. The
// default suits positions a few units from the origin.
void ExpectNear(const Vec3& a, const Vec3& b, const std::string& what, float within = 1e-3f) {
    EXPECT_LT(glm::distance(a, b), within) << what << ": (" << a.x << ", " << a.y << ", " << a.z
                                           << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

class CameraControllerTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Must follow the base SetUp, which provides the engine. The service is borrowed, so later
        // writes to input_ reach the controller without being handed over again.
        engine_->Services().Borrow(input_);
    }

    /// A scene whose only camera stands at (3, 2, -4), turned 90 degrees right and pitched 20
    /// degrees down, carrying the free-fly controller.
    SceneObject& OpenFlyingCamera() {
        Open({{"objects",
               {{{"name", "Eye"},
                 {"position", {3, 2, -4}},
                 {"rotation", {20, 90, 0}},
                 {"components", {{{"type", "CameraController"}}}}}}}});
        return *GetScene().FindByName("Eye");
    }

    // Replaces the whole set of held keys: anything not listed is released. Keys stay down over
    // later frames until the next call.
    void Hold(std::initializer_list<Key> keys) {
        input_.down.fill(false);
        for (Key k : keys) input_.down[static_cast<std::size_t>(k)] = true;
    }

    InputState input_;
};

TEST_F(CameraControllerTest, CreationPutsTheCameraUnderAChildOfANewMountAndKeepsItsView) {
    SceneObject& eye = OpenFlyingCamera();
    // The view is worked out from the same angles as the scene's, not read from the camera, since
    // by now the controller has already moved it under the mount.
    const Vec3 forwardBefore = EulerDegrees({20, 90, 0}) * Vec3{0, 0, 1};
    SceneObject* mount = GetScene().FindByPath("/CameraMount");
    ASSERT_NE(mount, nullptr);
    SceneObject* child = mount->FindChild("CameraChild");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(eye.Parent(), child);
    ExpectNear(eye.placement.Position(), {3, 2, -4}, "the camera stays where it stood");
    ExpectNear(eye.placement.Forward(), forwardBefore, "and looks where it looked");
    // Yaw about the vertical leaves the up axis at (0, 1, 0), whereas any of the 20 degrees of
    // pitch on the mount would tilt it. The pitch therefore has to sit below the mount.
    ExpectNear(mount->placement.Up(), {0, 1, 0}, "the mount carries the yaw alone");
}

struct MoveCase {
    const char* name;
    std::vector<Key> keys;
    // One frame at plain speed covers 10 units, which is 600 units a second. Shift makes it 30 and
    // Control 5.
    Vec3 local;  ///< expected movement in the camera's own axes after one 1/60 s frame
};

class CameraMoveTest : public CameraControllerTest,
                       public ::testing::WithParamInterface<MoveCase> {};

TEST_P(CameraMoveTest, OneFrameMovesTheCameraAlongItsOwnAxes) {
    SceneObject& eye = OpenFlyingCamera();
    Run(kStep);  // the first frame has no key held
    const Vec3 start = eye.placement.Position();
    const Quat view = eye.placement.Rotation();
    input_.down.fill(false);
    for (Key k : GetParam().keys) input_.down[static_cast<std::size_t>(k)] = true;
    engine_->Frame(kStep);
    // The expected step is in camera axes, so it is turned by the starting view into world space.
    // As the camera is both yawed and pitched, movement along world axes would fail.
    ExpectNear(eye.placement.Position() - start, view * GetParam().local, GetParam().name);
}

// The cases with two direction keys fix a precedence, not a sum: W beats D, S beats A and D beats
// E, whatever the order in the list. With both modifiers held, Shift wins and the step is 30, not
// 15.
INSTANTIATE_TEST_SUITE_P(
    Keys, CameraMoveTest,
    ::testing::Values(
        MoveCase{"Nothing", {}, {0, 0, 0}}, MoveCase{"W", {Key::W}, {0, 0, 10}},
        MoveCase{"S", {Key::S}, {0, 0, -10}}, MoveCase{"A", {Key::A}, {-10, 0, 0}},
        MoveCase{"D", {Key::D}, {10, 0, 0}}, MoveCase{"Q", {Key::Q}, {0, -10, 0}},
        MoveCase{"E", {Key::E}, {0, 10, 0}},
        MoveCase{"WAndDGoesForwardOnly", {Key::W, Key::D}, {0, 0, 10}},
        MoveCase{"SAndAGoesBackOnly", {Key::A, Key::S}, {0, 0, -10}},
        MoveCase{"DAndEGoesRightOnly", {Key::E, Key::D}, {10, 0, 0}},
        MoveCase{"WWithShift", {Key::W, Key::LeftShift}, {0, 0, 30}},
        MoveCase{"WWithRightShift", {Key::W, Key::RightShift}, {0, 0, 30}},
        MoveCase{"WWithControl", {Key::W, Key::LeftControl}, {0, 0, 5}},
        MoveCase{"WWithRightControl", {Key::W, Key::RightControl}, {0, 0, 5}},
        MoveCase{"ShiftOutweighsControl", {Key::W, Key::LeftShift, Key::LeftControl}, {0, 0, 30}},
        MoveCase{"ShiftAloneStaysPut", {Key::LeftShift}, {0, 0, 0}}),
    [](const ::testing::TestParamInfo<MoveCase>& c) { return c.param.name; });

TEST_F(CameraControllerTest, MovementScalesWithTheFrameAndStopsWhilePaused) {
    SceneObject& eye = OpenFlyingCamera();
    Run(kStep);
    Hold({Key::W});
    const Vec3 forward = eye.placement.Forward();
    Vec3 start = eye.placement.Position();
    engine_->Frame(2.0f * kStep);
    ExpectNear(eye.placement.Position() - start, forward * 20.0f, "a frame twice as long");

    // At half speed the 1/60 s frame counts as 1/120 s of game time, so the step drops from 10
    // units to 5.
    engine_->Clock().SetTimeScale(0.5f);
    start = eye.placement.Position();
    engine_->Frame(kStep);
    ExpectNear(eye.placement.Position() - start, forward * 5.0f, "game time at half speed");

    engine_->Clock().SetTimeScale(0.0f);
    start = eye.placement.Position();
    // W is still held from above, so the paused frame has both a key and a mouse drag to ignore.
    // The turn needs its own check because it follows pixels, not elapsed time.
    input_.pointerRightDown = true;
    input_.pointerMotion = {40, 25};
    engine_->Frame(kStep);
    ExpectNear(eye.placement.Position(), start, "paused: it does not move");
    ExpectNear(eye.placement.Forward(), forward, "paused: it does not turn");
}

TEST_F(CameraControllerTest, TheRightButtonTurnsItByTheMouseMotion) {
    SceneObject& eye = OpenFlyingCamera();
    Run(kStep);
    const Vec3 forward = eye.placement.Forward();
    // Yaw is measured from +z towards +x and pitch is positive downwards, so this camera starts at
    // 90 and 20 degrees.
    const float yaw = std::atan2(forward.x, forward.z);
    const float pitch = std::asin(-forward.y);

    input_.pointerMotion = {30, 0};
    engine_->Frame(kStep);
    ExpectNear(eye.placement.Forward(), forward, "no turn without the right button");

    // pointerMotion still holds (30, 0) from the step before, so the button is the only thing that
    // changes between the two frames. Yaw goes from 90 to 120 degrees.
    input_.pointerRightDown = true;
    engine_->Frame(kStep);  // 30 pixels right: 30 degrees of yaw to the right
    Vec3 now = eye.placement.Forward();
    EXPECT_NEAR(std::atan2(now.x, now.z), yaw + glm::radians(30.0f), 1e-3f);
    EXPECT_NEAR(std::asin(-now.y), pitch, 1e-3f);

    // Upward motion lowers the pitch, here from 20 to 5 degrees, and the yaw must stay at 120.
    input_.pointerMotion = {0, 15};
    engine_->Frame(kStep);  // 15 pixels up: looks 15 degrees further up
    now = eye.placement.Forward();
    EXPECT_NEAR(std::asin(-now.y), pitch - glm::radians(15.0f), 1e-3f);
    EXPECT_NEAR(std::atan2(now.x, now.z), yaw + glm::radians(30.0f), 1e-3f);
    EXPECT_NEAR(eye.placement.Right().y, 0.0f, 1e-4f) << "the picture never rolls";
}

TEST_F(CameraControllerTest, StartAndStopLeaveTheScenesOwnCameraAsItWas) {
    Open({{"objects",
           {{{"name", "Rig"},
             {"position", {1, 0, 1}},
             {"children",
              {{{"name", "Camera"},
                {"tag", "FollowCamera"},
                {"position", {0, 5, -8}},
                {"rotation", {15, 10, 0}}}}}}}}});
    SceneObject& camera = At("/Rig/Camera");
    const Vec3 local = camera.placement.localPosition;
    const Quat turn = camera.placement.localRotation;

    CameraController& flying = CameraController::Start(GetScene(), camera.placement.Position(),
                                                       camera.placement.Rotation());
    // A Ref can be asked whether its object still exists, which the check after Stop needs. A
    // plain reference would dangle by then.
    const Ref<SceneObject> eye = &flying.Owner();
    ExpectNear(eye->placement.Forward(), camera.placement.Forward(), "it starts from the view");
    Hold({Key::W, Key::LeftShift});
    input_.pointerRightDown = true;
    input_.pointerMotion = {12, -7};
    // Half a second with Shift covers about 900 units of path, but the drag bends it, so the end
    // lies nearer. The limit of 100 only has to show that it really flew.
    Run(0.5f);
    EXPECT_GT(glm::distance(eye->placement.Position(), camera.placement.Position()), 100.0f);

    flying.Stop();
    // The checks come one frame after Stop, so they hold whether the objects go at once or during
    // that frame.
    Run(kStep);
    EXPECT_FALSE(eye) << "the free-fly camera is gone";
    EXPECT_EQ(GetScene().FindByName("CameraMount"), nullptr);
    EXPECT_EQ(GetScene().FindByName("CameraChild"), nullptr);
    EXPECT_EQ(camera.Parent(), &At("/Rig"));
    EXPECT_EQ(camera.tag, "FollowCamera");
    ExpectNear(camera.placement.localPosition, local, "the scene's camera did not move", 1e-6f);
    // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1
    // and its absolute value is compared.
    EXPECT_NEAR(std::abs(glm::dot(camera.placement.localRotation, turn)), 1.0f, 1e-6f);
    EXPECT_EQ(GetScene().FindWithTag("FollowCamera"), &camera);
}

// Derives from GameFixture directly, not from CameraControllerTest, so no InputState is lent to
// the services.
class HeadlessCameraTest : public GameFixture {};

TEST_F(HeadlessCameraTest, WithoutTheWindowsInputItStaysPut) {
    Open({{"objects",
           {{{"name", "Eye"},
             {"position", {0, 2, 0}},
             {"components", {{{"type", "CameraController"}}}}}}}});
    Run(0.25f);
    // The mount is what is measured, and it stands where the camera was placed.
    ExpectNear(At("/CameraMount").placement.Position(), {0, 2, 0}, "a headless run");
}

}  // namespace
}  // namespace wf::test
