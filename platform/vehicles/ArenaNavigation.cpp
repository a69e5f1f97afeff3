/*
 * Gathers a scene's shown static box colliders into input for the navigation mesh and rebuilds the
 * mesh when the physics scene's statics generation has changed. Of fetches the instance kept with
 * the physics scene and asks it for Mesh, which does the building on demand and otherwise returns
 * the earlier result.
 */
#include "platform/vehicles/ArenaNavigation.h"

#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneObject.h"

namespace wf {

namespace {
void AddTopFace(const BoxCollider& c, NavBuildInput& input) {
    const Placement& p = c.Owner().placement;
    const Vec3 h = c.size * 0.5f;
    const int base = static_cast<int>(input.vertices.size());
    for (const Vec2 corner : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}}) {
        input.vertices.push_back(
            p.TransformPoint(c.center + Vec3{h.x * corner.x, h.y, h.z * corner.y}));
    }
    // Two triangles sharing the diagonal from corner 0 to corner 2. `base` skips the vertices of
    // earlier colliders: the second face starts at 4 and adds 4, 5, 6, 4, 6, 7.
    for (int i : {0, 1, 2, 0, 2, 3}) input.indices.push_back(base + i);
}

NavObstacle ObstacleOf(const BoxCollider& c) {
    const Placement& p = c.Owner().placement;
    const Vec3 forward = p.Rotation() * Vec3{0, 0, 1};
    // Heading about the vertical axis, 0 along +z and 90 along +x; any tilt of the box is left out
    // of this angle.
    return {p.TransformPoint(c.center), c.WorldHalfExtents(),
            glm::degrees(std::atan2(forward.x, forward.z))};
}
}  // namespace

ArenaNavigation::ArenaNavigation(PhysicsScene& physics) : physics_(physics) {}

const NavMesh* ArenaNavigation::Of(PhysicsScene& physics) {
    return physics.Companion<ArenaNavigation>().Mesh();
}

const NavMesh* ArenaNavigation::Mesh() {
    if (builtFor_ != physics_.StaticsGeneration()) {
        // Recorded before the build, so a failed build is not tried again, or logged again, until
        // the generation changes.
        builtFor_ = physics_.StaticsGeneration();
        NavBuildInput input;
        for (const auto& ref : physics_.StaticColliders()) {
            const BoxCollider* c = ref.Get();
            if (!c || !c->IsShown()) continue;
            if (c->navigation == BoxCollider::kWalkable) AddTopFace(*c, input);
            if (c->navigation == BoxCollider::kObstacle) input.obstacles.push_back(ObstacleOf(*c));
        }
        // A menu has no scenery at all; only an arena that has some is worth a warning.
        hasSurface_ = !input.indices.empty() || !input.obstacles.empty();
        std::string error;
        if (hasSurface_ && !mesh_.Build(input, &error)) {
            Log::Line("Navigation mesh not built (" + error +
                      "); computer drivers head straight for their targets");
        }
    }
    // hasSurface_ is checked as well, since mesh_ may still hold an earlier build when the latest
    // pass found no scenery.
    return hasSurface_ && mesh_.Ready() ? &mesh_ : nullptr;
}

}  // namespace wf
