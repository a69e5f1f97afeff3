/*
 * Checks when the navigation mesh of an arena is built and rebuilt as static boxes join a running
 * scene. The tests open a scene, ask ArenaNavigation::Of for the mesh of its physics scene, and in
 * two of them add boxes and ask again. The outcome is judged by the mesh's generation number, by
 * the corners of a path across the floor and by what was logged.
 */
#include "platform/vehicles/ArenaNavigation.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsScene.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/SceneJson.h"

namespace wf::test {
namespace {

class ArenaNavigationTest : public EngineFixture {
  protected:
    PhysicsScene& Physics() { return *PhysicsScene::Of(GetScene()); }

    /// Static scenery that arrives while the match runs, as spawned scenery would.
    void AddScenery(const char* name, Vec3 position, Vec3 size, int navigation) {
        SceneObject& object = GetScene().CreateObject(name);
        object.placement.localPosition = position;
        auto* box = object.Add<BoxCollider>();
        box->size = size;
        box->navigation = navigation;
        // One frame passes so that the new box has joined the scene before the caller next asks
        // for the mesh.
        Run(1.0f / 60.0f);
    }

    /// Corners of the way across the floor from west to east, through where the wall may stand.
    std::vector<Vec3> WayAcross(const NavMesh& mesh) const {
        std::vector<Vec3> corners;
        // A fatal ASSERT cannot be used in a function that returns a value, so after a failed
        // search the caller still gets whatever corners holds.
        EXPECT_TRUE(mesh.FindPath({-12, 0, 0}, {12, 0, 0}, corners));
        return corners;
    }
};

TEST_F(ArenaNavigationTest, SceneryThatJoinsLaterIsBuiltIntoTheMeshADriverAlreadyHolds) {
    Open({{"objects", {Floor(40)}}});
    const NavMesh* held = ArenaNavigation::Of(Physics());
    ASSERT_NE(held, nullptr);
    const int firstBuild = held->Generation();
    EXPECT_EQ(ArenaNavigation::Of(Physics()), held);
    EXPECT_EQ(held->Generation(), firstBuild) << "nothing joined, so nothing was rebuilt";
    // Two corners are just the start and the end; any further one is a bend.
    EXPECT_EQ(WayAcross(*held).size(), 2u) << "a straight way before the wall";

    AddScenery("Wall", {0, 1, 0}, {1, 2, 30}, BoxCollider::kObstacle);

    EXPECT_EQ(ArenaNavigation::Of(Physics()), held) << "the pointer drivers keep stays the mesh";
    EXPECT_GT(held->Generation(), firstBuild);
    EXPECT_GT(WayAcross(*held).size(), 2u) << "the way now bends round the wall";
}

TEST_F(ArenaNavigationTest, ASceneWithoutSceneryHasNoMeshAndSaysNothing) {
    Open({{"objects", nlohmann::json::array()}});
    EXPECT_EQ(ArenaNavigation::Of(Physics()), nullptr);
    EXPECT_FALSE(Logged("NavMesh")) << "a menu has nothing to navigate";
    EXPECT_FALSE(Logged("Navigation mesh not built"));
}

TEST_F(ArenaNavigationTest, AnArenaWithoutGroundWarnsAndIsTriedAgainOnceGroundArrives) {
    Open({{"objects", nlohmann::json::array()}});
    AddScenery("Wall", {0, 1, 0}, {1, 2, 30}, BoxCollider::kObstacle);
    // Null as in an empty scene, but here there is scenery that gives no mesh, so this case has to
    // be logged.
    EXPECT_EQ(ArenaNavigation::Of(Physics()), nullptr);
    EXPECT_TRUE(Logged("Navigation mesh not built"));

    // The ground's top lies at y = 0, where the wall stands. It reaches 20 m each way from the
    // middle and the wall 15 m along z, which leaves 5 m open at either end for the path.
    AddScenery("Ground", {0, -0.5f, 0}, {40, 1, 40}, BoxCollider::kWalkable);

    // The earlier failure must not be remembered for good: asking again after ground has joined
    // has to give a mesh, with the older wall in it.
    const NavMesh* mesh = ArenaNavigation::Of(Physics());
    ASSERT_NE(mesh, nullptr);
    EXPECT_GT(WayAcross(*mesh).size(), 2u) << "the way bends round the wall that came first";
}

}  // namespace
}  // namespace wf::test
