/*
 * Loads the shipped arena scene and checks that what is drawn, what is solid and what computer
 * drivers can reach agree with one another. The fixture opens the scene before each test, so the
 * tests share no state beyond the asset itself. The collider test and the spawn point test both
 * start from SolidScenery and use TopOf to drop pieces that lie flat. The navigation test instead
 * runs a frame and then asks the mesh for paths from the player's spawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/vehicles/ArenaNavigation.h"
#include "platform/visual/MeshHolder.h"
#include "tests/support/GameFixture.h"

namespace wf::test {
namespace {

// The floor's top: a mesh that rises no higher lies flat on it and no car can hit it.
constexpr float kGroundTop = 0.1f;

// Compares in the object's own space, so position, rotation and scale of the object cancel out and
// only the authored boxes matter. The tolerance absorbs float rounding and is far too small to
// hide a real mismatch.
bool SameBox(const BoxCollider& box, const MeshHolder& mesh) {
    return glm::length(box.center - mesh.offset) < 1e-4f &&
           glm::length(box.size - mesh.size) < 1e-4f;
}

class ArenaDressingTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        std::ifstream in(std::string(WF_ASSETS_DIR) + "/scenes/GamePlay.arena.json");
        Open(nlohmann::json::parse(in));
    }
    // Every object of the arena below a trigger-free path from its root: pick-ups and the
    // capture point are drawn inside their trigger volumes, and cars are meant to drive through.
    std::vector<const SceneObject*> SolidScenery() {
        std::vector<const SceneObject*> found;
        // A std::function and not auto, because the lambda has to call itself by name.
        std::function<void(const SceneObject&)> walk = [&](const SceneObject& o) {
            const auto* box = o.Get<BoxCollider>();
            // Returning before both the push and the recursion drops the trigger together with
            // everything below it.
            if (box && box->isTrigger) return;
            found.push_back(&o);
            for (const SceneObject* child : o.Children()) walk(*child);
        };
        walk(At("/Arena"));
        return found;
    }
    static float TopOf(const SceneObject& o, const MeshHolder& mesh) {
        // Starts below any real height, so the first corner replaces it.
        float top = -1e9f;
        // Bits 0, 1 and 2 of the counter choose the side on x, y and z: corner 5 is binary 101 and
        // gives (+0.5, -0.5, +0.5). All eight corners are transformed because on a tilted piece
        // the highest one depends on the rotation.
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 sign{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f,
                            corner & 4 ? 0.5f : -0.5f};
            top = std::max(top, o.placement.TransformPoint(mesh.offset + sign * mesh.size).y);
        }
        return top;
    }
};

TEST_F(ArenaDressingTest, EveryDrawnObstacleHasItsColliderAndEveryColliderIsDrawn) {
    int obstacles = 0;
    for (const SceneObject* o : SolidScenery()) {
        const auto* mesh = o->Get<MeshHolder>();
        const auto* box = o->Get<BoxCollider>();
        // Flat pieces need no collider, but one that has a collider anyway must still match it in
        // the second check.
        if (mesh && TopOf(*o, *mesh) > kGroundTop) {
            ++obstacles;
            // An ASSERT, since the next line dereferences the box.
            ASSERT_NE(box, nullptr) << o->Path() << " is drawn where cars drive but not solid";
            EXPECT_TRUE(SameBox(*box, *mesh)) << o->Path() << ": collider and mesh differ";
        }
        if (box) {
            ASSERT_NE(mesh, nullptr) << o->Path() << " is solid but not drawn";
            EXPECT_TRUE(SameBox(*box, *mesh)) << o->Path();
        }
    }
    // Without a lower bound the test would also pass on an arena that yields no obstacles at all.
    EXPECT_GE(obstacles, 60) << "the arena is dressed";
}

TEST_F(ArenaDressingTest, TheDressingHasEveryKindOfPiece) {
    for (const char* group : {"WallContainers", "YardContainers", "Tyres", "Barriers", "Pillars",
                              "Ramps", "Crates", "Debris"}) {
        const SceneObject* found = GetScene().FindByPath(std::string("/Arena/Dressing/") + group);
        ASSERT_NE(found, nullptr) << group;
        EXPECT_FALSE(found->Children().empty()) << group;
    }
}

TEST_F(ArenaDressingTest, ComputerDriversFindTheirWayFromTheSpawnToEveryPlaceThatMatters) {
    Run(1.0f / 60.0f);
    const NavMesh* mesh = ArenaNavigation::Of(*PhysicsScene::Of(GetScene()));
    // Ends the test here if there is no mesh, because FindPath is called through this pointer
    // below.
    ASSERT_NE(mesh, nullptr);
    const Vec3 from = At("/Arena/SpawnPoints/PlayerSpawn").placement.Position();
    int reached = 0;
    // PlayerSpawn is itself a child of the first group, so a path from a point to itself is among
    // those asked for.
    for (const char* group :
         {"/Arena/SpawnPoints", "/Arena/CapturePlaces", "/Arena/PowerUpPoints"}) {
        for (const SceneObject* place : At(group).Children()) {
            const Vec3 to = place->placement.Position();
            std::vector<Vec3> corners;
            ASSERT_TRUE(mesh->FindPath(from, to, corners)) << place->Path();
            ASSERT_FALSE(corners.empty()) << place->Path();
            // A returned path is not proof of arrival, so its last corner must also lie within 2.5
            // of the place.
            EXPECT_LT(FlatDistance(corners.back(), to), 2.5f) << place->Path() << " is cut off";
            ++reached;
        }
    }
    // Catches groups that have lost places, which the loops above would pass over without a word.
    EXPECT_GE(reached, 37);
}

// A car put down on a spawn point must not start inside scenery or another car's spot, and must
// look into the arena, not at the wall behind it.
TEST_F(ArenaDressingTest, EverySpawnPointIsOpenFloorApartFromTheOthersFacingIn) {
    // Metres, seen from above, from a point to any solid footprint: half a car's length and room.
    constexpr float kClearOfScenery = 4.0f;
    // Metres between two points: a car's length and room to pull away.
    constexpr float kApart = 7.5f;
    // A piece's outline seen from above, as a rectangle along the world axes: x of the vectors is
    // world x and y is world z. The owner is kept for the failure message and is valid while the
    // scene stays open.
    struct Footprint {
        const SceneObject* owner;
        Vec2 lo;
        Vec2 hi;
    };
    std::vector<Footprint> solid;
    for (const SceneObject* o : SolidScenery()) {
        const auto* mesh = o->Get<MeshHolder>();
        // The height test also leaves out the floor, whose outline would otherwise contain the
        // spawn points and fail them all.
        if (!mesh || !o->Get<BoxCollider>() || TopOf(*o, *mesh) <= kGroundTop) continue;
        // The limits start inside out, so the first corner sets both of them.
        Footprint f{o, Vec2{1e9f}, Vec2{-1e9f}};
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 sign{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f,
                            corner & 4 ? 0.5f : -0.5f};
            // For a turned piece the rectangle is larger than the piece itself, so the clearance
            // check errs on the strict side.
            const Vec3 p = o->placement.TransformPoint(mesh->offset + sign * mesh->size);
            f.lo = glm::min(f.lo, Vec2{p.x, p.z});
            f.hi = glm::max(f.hi, Vec2{p.x, p.z});
        }
        solid.push_back(f);
    }
    ASSERT_GE(solid.size(), 60u);
    const std::vector<SceneObject*> points = At("/Arena/SpawnPoints").Children();
    ASSERT_GE(points.size(), 24u) << "a 16-car match needs 16 rivals' and 7 mates' points";
    for (const SceneObject* point : points) {
        const Vec3 at = point->placement.Position();
        const Vec2 flat{at.x, at.z};
        for (const Footprint& f : solid) {
            // Per axis this is the distance outside the rectangle, or 0 when the point is within
            // its range. With lo (2, 2), hi (4, 4) and a point at (0, 0) the gap is (2, 2), about
            // 2.83 long, which is too close; a point inside gives 0.
            const Vec2 gap = glm::max(glm::max(f.lo - flat, flat - f.hi), Vec2{0.0f});
            EXPECT_GE(glm::length(gap), kClearOfScenery)
                << point->name << " by " << f.owner->Path();
        }
        for (const SceneObject* other : points) {
            if (other == point) continue;
            EXPECT_GE(FlatDistance(at, other->placement.Position()), kApart)
                << point->name << " and " << other->name;
        }
        // Local +Z is a car's forward. The origin counts as the middle, so -flat points there: at
        // (0, -30) facing +Z the product is 30 and passes. Any heading less than 90 degrees off
        // the middle is accepted.
        const Vec3 forward = point->placement.Rotation() * Vec3{0.0f, 0.0f, 1.0f};
        EXPECT_GT(glm::dot(Vec2{forward.x, forward.z}, -flat), 0.0f)
            << point->name << " faces away from the middle";
    }
}

}  // namespace
}  // namespace wf::test
