/*
 * Fills the owner's box with randomly chosen, turned and scaled copies by stepping through a grid
 * and drawing random numbers at each point. A pass starts on creation or when a flag is raised,
 * and OnFrame serves the flags, with the scatter ahead of the removal. Spawn filters each point by
 * density, box bounds and keep-clear zones before Place makes the copy. The order of the random
 * draws decides the layout a seed gives, so moving, adding or dropping a draw changes it.
 */
#include "cameras/ObjectSpawners.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace wf {

void ObjectSpawners::OnCreated() {
    // Created, not first run: the scene's navigation is built between the two.
    if (spawnInRuntime && spawnOnStart) Spawn();
}

void ObjectSpawners::OnFrame() {
    if (spawn) {
        spawn = false;
        Spawn();
    }
    if (deleteChildren) {
        deleteChildren = false;
        DeleteChildren();
    }
}

// The comparison is strict, so a clearRadius of 0 rejects nothing. Empty references are passed
// over.
bool ObjectSpawners::IsClear(const Vec3& point) const {
    const auto near = [&](const SceneObject& o) {
        return FlatDistance(o.placement.Position(), point) < clearRadius;
    };
    for (const Ref<SceneObject>& ref : keepClearOf) {
        const SceneObject* zone = ref.Get();
        if (!zone) continue;
        // The zone's own position counts only when it has no children; otherwise it merely groups
        // the points to avoid.
        if (zone->Children().empty() && near(*zone)) return false;
        for (const SceneObject* child : zone->Children()) {
            if (near(*child)) return false;
        }
    }
    return true;
}

// Dividing by the owner's world scale cancels what the copy inherits: under an owner 20 wide, a
// scale of 1 is stored as 0.05 on x.
void ObjectSpawners::Place(const SceneObject& prototype, const Vec3& at, const Quat& rotation,
                           float scale) {
    SceneObject& copy = GetScene().Clone(prototype, at, rotation, &Owner());
    // The copy's world scale is the one drawn, whatever this object's own scale.
    copy.placement.localScale = Vec3{scale} / Owner().placement.LossyScale();
}

void ObjectSpawners::Spawn() {
    Random& random = GetScene().Services().Get<Random>();
    // Only position and scale shape the box, which stays aligned with the world axes even if the
    // owner is turned.
    const Placement::Frame box = Owner().placement.World();
    const Vec3 lo = box.position - box.scale * 0.5f;
    const Vec3 hi = box.position + box.scale * 0.5f;
    const float r = resolutionPerMeter;
    int count = 0;
    // A spacing of 0 or less would keep the loops below from ever ending.
    if (r > 0.0f && !objects.empty()) {
        const int last = static_cast<int>(objects.size());
        // Upper edges are excluded: a side from -5 to 5 with spacing 2 gives -5, -3, -1, 1 and 3.
        // A zero scale on any axis gives no points, so Place never divides by it.
        for (float z = lo.z; z < hi.z; z += r) {
            for (float x = lo.x; x < hi.x; x += r) {
                for (float y = lo.y; y < hi.y; y += r) {
                    // Drawn before the density test, so rejected points use up a pick as well. The
                    // index below relies on the upper bound being excluded.
                    const int pick = random.Range(0, last);
                    if (random.Range(0.0f, 1.0f) >= density) continue;
                    const float jx = random.Range(-r / 2, r / 2);
                    const float jy = random.Range(-r / 2, r / 2);
                    const float h = random.Range(heightRange.x, heightRange.y);
                    const float jz = random.Range(-r / 2, r / 2);
                    // The height factor scales the world y coordinate, not the height above the
                    // box floor. With the box centred at y 0 and 4 high, y 0, jy 0.5 and h 0.5
                    // give 0.25, which passes the bounds test and is then lifted by 2 to 2.25.
                    Vec3 p{x + jx, (y + jy) * h, z + jz};
                    const bool inside = glm::all(glm::greaterThanEqual(p, lo)) &&
                                        glm::all(glm::lessThanEqual(p, hi));
                    if (!inside) continue;
                    // Lifting after the test puts copies between the box's centre height and one
                    // full box height above it.
                    p.y += box.scale.y * 0.5f;
                    // Braces guarantee that the three draws happen in the order x, y, z;
                    // function-call parentheses would not.
                    const Vec3 euler{random.Range(0.0f, rotationRange.x),
                                     random.Range(0.0f, rotationRange.y),
                                     random.Range(0.0f, rotationRange.z)};
                    const float s = random.Range(scaleRange.x, scaleRange.y) * scaleMulti;
                    const SceneObject* prototype = objects[static_cast<std::size_t>(pick)].Get();
                    // Tested after the point's last draw, so an empty template or a changed
                    // keep-clear zone leaves the random sequence for later points as it was.
                    if (!prototype || !IsClear(p)) continue;
                    Place(*prototype, p, EulerDegrees(euler), s);
                    ++count;
                }
            }
        }
    }
    Log::Line("Spawned " + std::to_string(count));
}

void ObjectSpawners::DeleteChildren() {
    // Takes every active direct child, whether or not Spawn made it; inactive ones stay.
    for (SceneObject* child : Owner().Children()) {
        if (child->ActiveSelf() && !child->IsDestroying()) GetScene().Destroy(*child);
    }
}

void ObjectSpawners::Describe(ComponentInfoBuilder<ObjectSpawners>& d) {
    d.Name("ObjectSpawners");
    d.Field("objects", &ObjectSpawners::objects);
    d.Field("density", &ObjectSpawners::density);
    d.Field("scaleRange", &ObjectSpawners::scaleRange);
    d.Field("rotationRange", &ObjectSpawners::rotationRange);
    d.Field("heightRange", &ObjectSpawners::heightRange);
    d.Field("scaleMulti", &ObjectSpawners::scaleMulti);
    d.Field("resolutionPerMeter", &ObjectSpawners::resolutionPerMeter);
    d.Field("spawnInRuntime", &ObjectSpawners::spawnInRuntime);
    d.Field("spawnOnStart", &ObjectSpawners::spawnOnStart);
    d.Field("spawn", &ObjectSpawners::spawn);
    d.Field("deleteChildren", &ObjectSpawners::deleteChildren);
    d.Field("keepClearOf", &ObjectSpawners::keepClearOf);
    d.Field("clearRadius", &ObjectSpawners::clearRadius);
}

}  // namespace wf
