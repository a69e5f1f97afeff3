#include <gtest/gtest.h>

#include <string>

#include "tests/cameras/LookCameraFixture.h"

namespace wf::test {
namespace {

struct RigCase {
    const char* scene;
    const char* rig;
};

/// The showroom and the garage, opened through the shipped scene list.
class ShippedLookRigsTest : public LookCameraFixture {};

// What the window draws from is the object tagged "FollowCamera": it hangs from the rig, so a
// drag swings it round the turntable, still looking at the car and never under the floor.
TEST_F(ShippedLookRigsTest, ADragSwingsTheCameraRoundTheCarOnShow) {
    const RigCase cases[] = {{"MainMenu", "/ShowroomCamera"},
                             {"vehicleSelection", "/GarageCamera"}};
    for (const RigCase& c : cases) {
        Restart();
        ASSERT_TRUE(OpenShippedScene(c.scene));
        SceneObject* camera = GetScene().FindWithTag("FollowCamera");
        ASSERT_NE(camera, nullptr) << c.scene;
        ASSERT_EQ(camera->Parent(), &At(c.rig)) << c.scene << ": the lens hangs from the rig";
        const Vec3 car = At("/Garage/Turntable").placement.Position();
        RunAt(60, 1.0f);
        const Vec3 before = camera->placement.Position();
        auto& axes = Service<VirtualAxes>();
        axes.Add(VirtualAxes::kMouseX, 1.0f);  // four degrees a frame: half a turn in 45 frames
        axes.Add(VirtualAxes::kMouseY, 1.0f);  // and up against the pitch limit
        RunAt(60, 0.75f);
        axes.BeginFrame({}, Vec2{0.0f});
        RunAt(60, 1.0f);
        const Vec3 after = camera->placement.Position();
        EXPECT_NEAR(FlatDistance(after, car), FlatDistance(before, car), 0.5f)
            << c.scene << ": it keeps its distance";
        EXPECT_GT(glm::distance(after, before), 10.0f) << c.scene << ": it went round";
        EXPECT_GT(after.y, 1.0f) << c.scene << ": it stays above the floor";
        const Vec3 toCar = glm::normalize(car - after);
        const Vec3 looking = camera->placement.Rotation() * Vec3{0, 0, 1};
        EXPECT_GT(glm::dot(looking, toCar), 0.95f) << c.scene << ": the car stays in view";
    }
}

}  // namespace
}  // namespace wf::test
