/*
 * Picks the pose for a car that joins a running match. Choose walks the spawn points in order and
 * takes the first with enough room, remembering the roomiest on the way. If none is free it asks
 * Beside for clear floor near that one, and as a last resort returns the crowded point itself, so
 * it gives none only when no point exists.
 */
#include "battle/SpawnSpot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/vehicles/ArenaNavigation.h"
#include "platform/vehicles/DrivableCar.h"
#include "platform/vehicles/NavMesh.h"
#include "platform/vehicles/SetDownSpot.h"
#include "state/CustomGameManager.h"

namespace wf {

namespace {
/// Metres, seen from above, that a car keeps clear round a spawn point for it to count as free: a
/// car's length and a little.
constexpr float kSpawnRoom = 5.0f;

SpawnSpot::Pose PoseOf(const SceneObject& point) {
    return {point.placement.Position(), point.placement.Rotation()};
}
}  // namespace

std::optional<SpawnSpot::Pose> SpawnSpot::Choose(const Scene& scene, const SceneObject* prototype,
                                                 const std::vector<Ref<SceneObject>>& points,
                                                 const std::string& who) {
    const SceneObject* leastCrowded = nullptr;
    // Below any real distance, so even a point with a car exactly on it can become the least
    // crowded.
    float room = -1.0f;
    for (const Ref<SceneObject>& ref : points) {
        const SceneObject* point = ref.Get();
        if (!point) continue;
        const float nearest = NearestCarDistance(scene, point->placement.Position());
        // Order beats space: with distances 3, 6 and 20 the second point is taken, not the third.
        if (nearest >= kSpawnRoom) return PoseOf(*point);
        // A strict comparison, so equally crowded points keep the earlier one.
        if (nearest > room) {
            room = nearest;
            leastCrowded = point;
        }
    }
    if (!leastCrowded) return std::nullopt;
    if (const auto beside = Beside(scene, prototype, *leastCrowded)) return beside;
    Log::Line(who + ": every spawn point is taken; the new car comes at " + leastCrowded->name);
    return PoseOf(*leastCrowded);
}

// Covers both teams' tags and the player's. With no cars at all the result stays at the largest
// float, which makes the first existing point free.
float SpawnSpot::NearestCarDistance(const Scene& scene, const Vec3& at) {
    float nearest = std::numeric_limits<float>::max();
    for (const char* tag : {tags::kMyCars, tags::kEnemyCars, tags::kPlayer}) {
        for (const SceneObject* car : scene.FindAllWithTag(tag))
            nearest = std::min(nearest, FlatDistance(car->placement.Position(), at));
    }
    return nearest;
}

std::optional<SpawnSpot::Pose> SpawnSpot::Beside(const Scene& scene, const SceneObject* prototype,
                                                 const SceneObject& point) {
    PhysicsScene* physics = PhysicsScene::Of(scene);
    const NavMesh* mesh = physics ? ArenaNavigation::Of(*physics) : nullptr;
    if (!mesh) return std::nullopt;
    const Vec3 at = point.placement.Position();
    // The floor under the spawn point is needed later to carry the point's height over to the new
    // spot.
    const std::optional<Vec3> floor = mesh->NearestPoint(at);
    if (!floor) return std::nullopt;
    const DrivableCar* drive = prototype ? prototype->Get<DrivableCar>() : nullptr;
    const Vec3 size = drive ? drive->chassisSize : DrivableCar{}.chassisSize;
    const Vec3 forward = point.placement.Rotation() * Vec3{0.0f, 0.0f, 1.0f};
    // The heading is the angle about y measured from +z towards +x, so a point facing +x gives 90
    // degrees. The search takes half the chassis's width and length, hence the 0.5.
    const auto spot = SetDownSpot::Find(*mesh, *physics, at, std::atan2(forward.x, forward.z),
                                        Vec2{size.x, size.z} * 0.5f, std::nullopt);
    if (!spot) return std::nullopt;
    // As high over the floor as the spawn point stands over its own.
    const float lift = std::max(at.y - floor->y, 0.0f);
    // A point at height 1.5 over floor at 1.0 places the car 0.5 above the found ground; a point
    // below its floor adds nothing. Only the heading is kept, so any tilt of the spawn point is
    // dropped.
    return Pose{spot->ground + Vec3{0.0f, lift, 0.0f},
                glm::angleAxis(spot->heading, Vec3{0.0f, 1.0f, 0.0f})};
}

}  // namespace wf
