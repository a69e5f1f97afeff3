/*
 * Opens a small scene with one level-of-detail group and checks which meshes reach the renderer's
 * draw list. OpenGroup writes the scene as JSON, and Drawn builds the frame for a 1280 by 720
 * picture and returns the mesh kinds in draw order. Each child of the group has a kind of its own,
 * so the list tells which level was chosen. The table of cases moves or scales the group before a
 * fixed camera, and the last test keeps the group still and changes the camera.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/SceneRenderer.h"
#include "platform/visual/LodGroup.h"
#include "tests/support/WindowFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

// The number stands for a MeshKind: by the lists expected below, 0 draws as Box, 2 as Plane and 4
// as Sphere.
json Mesh(int kind) {
    return {{"type", "MeshHolder"}, {"kind", kind}};
}

struct ChoiceCase {
    // Also becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    float distance;  ///< metres in front of the camera, along its view
    float scale;     ///< of the group's object
    // In draw order, since the lists are compared element by element.
    std::vector<MeshKind> drawn;
};

class LodChoiceTest : public WindowFixture, public ::testing::WithParamInterface<ChoiceCase> {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        ComponentRegistry::Register<LodGroup>();
    }

    /// A camera at the origin looking along +z (50 degrees high) and a 2 m group in front of it:
    /// a box while it covers 0.3 of the screen, a sphere down to 0.05, and a plane that belongs
    /// to no level.
    void OpenGroup(float distance, float scale) {
        // Levels name children of the group and pair with screenHeights by position: Near down to
        // 0.3, Far down to 0.05. A wrong child name would break the pairing.
        Open({{"objects",
               {{{"name", "Camera"},
                 {"tag", "FollowCamera"},
                 {"components", {{{"type", "FollowCamera"}, {"fieldOfView", 50}}}}},
                {{"name", "Group"},
                 {"position", {0, 0, distance}},
                 {"scale", {scale, scale, scale}},
                 {"components",
                  {{{"type", "LodGroup"},
                    {"levels", {"Near", "Far"}},
                    {"screenHeights", {0.3, 0.05}},
                    {"size", 2}}}},
                 {"children",
                  {{{"name", "Near"}, {"components", {Mesh(0)}}},
                   {{"name", "Far"}, {"components", {Mesh(4)}}},
                   {{"name", "Always"}, {"components", {Mesh(2)}}}}}}}}});
    }

    std::vector<MeshKind> Drawn(SceneViewOptions options = {}) {
        std::vector<MeshKind> kinds;
        for (const MeshDraw& d : renderer_.Build(*engine_, {1280, 720}, options).meshes)
            kinds.push_back(d.kind);
        return kinds;
    }

    SceneRenderer renderer_;
};

// The share of the screen is size * scale / (2 * distance * tan 25°). At 7 m that is 0.306, so
// Box; at 7.5 m 0.286, so Sphere; at 44 m 0.049, so neither level. Scale 4 at 20 m gives 0.43 and
// Box again. At -10 m the bare distance would give 0.21 and Sphere, yet Box is expected: behind
// the camera the finest level stays.
TEST_P(LodChoiceTest, TheLevelFollowsHowTallTheBoundsStandOnScreen) {
    OpenGroup(GetParam().distance, GetParam().scale);
    EXPECT_EQ(Drawn(), GetParam().drawn) << GetParam().name;
}

// A 2 m sphere covers 0.3 of a 50 degree screen at 7.1 m and 0.05 at 42.9 m.
INSTANTIATE_TEST_SUITE_P(
    Distances, LodChoiceTest,
    ::testing::Values(ChoiceCase{"Close", 5, 1, {MeshKind::Box, MeshKind::Plane}},
                      ChoiceCase{"JustInsideTheFirstLevel", 7, 1, {MeshKind::Box, MeshKind::Plane}},
                      ChoiceCase{
                          "JustPastTheFirstLevel", 7.5f, 1, {MeshKind::Sphere, MeshKind::Plane}},
                      ChoiceCase{"Middle", 20, 1, {MeshKind::Sphere, MeshKind::Plane}},
                      ChoiceCase{"JustPastTheLastLevel", 44, 1, {MeshKind::Plane}},
                      ChoiceCase{"Far", 300, 1, {MeshKind::Plane}},
                      ChoiceCase{"ScaledUpLooksCloser", 20, 4, {MeshKind::Box, MeshKind::Plane}},
                      ChoiceCase{"BehindTheCamera", -10, 1, {MeshKind::Box, MeshKind::Plane}}),
    [](const ::testing::TestParamInfo<ChoiceCase>& c) { return c.param.name; });

TEST_F(LodChoiceTest, AnotherCameraObjectDrawsTheViewWithTheScenesFieldOfView) {
    OpenGroup(20, 1);
    SceneObject& eye = GetScene().CreateObject("Eye");
    eye.placement.SetPose({0, 0, 16}, glm::angleAxis(glm::radians(180.0f), Vec3{0, 1, 0}));
    SceneViewOptions options;
    options.camera = &eye;
    EXPECT_EQ(Drawn(options), (std::vector<MeshKind>{MeshKind::Box, MeshKind::Plane}))
        << "4 m away from the eye, the group is close";
    // Camera() tells of the latest build, so these checks must stand before the next call of
    // Drawn.
    EXPECT_EQ(renderer_.Camera().position, Vec3(0, 0, 16));
    // The new object has no camera component, so the 50 degrees can only come from the scene's
    // FollowCamera.
    EXPECT_FLOAT_EQ(renderer_.Camera().fovDegrees, 50.0f);
    EXPECT_EQ(Drawn(), (std::vector<MeshKind>{MeshKind::Sphere, MeshKind::Plane}))
        << "without it, the scene's camera again";
    EXPECT_EQ(renderer_.Camera().position, Vec3(0, 0, 0));
}

}  // namespace
}  // namespace wf::test
