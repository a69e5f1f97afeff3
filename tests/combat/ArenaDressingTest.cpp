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
        std::function<void(const SceneObject&)> walk = [&](const SceneObject& o) {
            const auto* box = o.Get<BoxCollider>();
            if (box && box->isTrigger) return;
            found.push_back(&o);
            for (const SceneObject* child : o.Children()) walk(*child);
        };
        walk(At("/Arena"));
        return found;
    }
    static float TopOf(const SceneObject& o, const MeshHolder& mesh) {
        float top = -1e9f;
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
        if (mesh && TopOf(*o, *mesh) > kGroundTop) {
            ++obstacles;
            ASSERT_NE(box, nullptr) << o->Path() << " is drawn where cars drive but not solid";
            EXPECT_TRUE(SameBox(*box, *mesh)) << o->Path() << ": collider and mesh differ";
        }
        if (box) {
            ASSERT_NE(mesh, nullptr) << o->Path() << " is solid but not drawn";
            EXPECT_TRUE(SameBox(*box, *mesh)) << o->Path();
        }
    }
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
    ASSERT_NE(mesh, nullptr);
    const Vec3 from = At("/Arena/SpawnPoints/PlayerSpawn").placement.Position();
    int reached = 0;
    for (const char* group :
         {"/Arena/SpawnPoints", "/Arena/CapturePlaces", "/Arena/PowerUpPoints"}) {
        for (const SceneObject* place : At(group).Children()) {
            const Vec3 to = place->placement.Position();
            std::vector<Vec3> corners;
            ASSERT_TRUE(mesh->FindPath(from, to, corners)) << place->Path();
            ASSERT_FALSE(corners.empty()) << place->Path();
            EXPECT_LT(FlatDistance(corners.back(), to), 2.5f) << place->Path() << " is cut off";
            ++reached;
        }
    }
    EXPECT_GE(reached, 25);
}

}  // namespace
}  // namespace wf::test
