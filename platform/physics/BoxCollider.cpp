/*
 * Ties a box on a scene object to the physics of its scene: it is handed over when shown and taken
 * back when hidden, if the scene has physics at all. Its world size is worked out from the
 * object's scale on each call.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>
#include <string>

#include "platform/physics/PhysicsScene.h"

namespace wf {

Vec3 BoxCollider::WorldHalfExtents() const {
    // The absolute value keeps extents positive under a mirrored scale: size 2 at scale -3 gives
    // 3.
    return glm::abs(size * Owner().placement.LossyScale()) * 0.5f;
}

void BoxCollider::OnShown() {
    if (PhysicsScene* physics = PhysicsScene::Of(GetScene())) physics->Want(*this);
}

void BoxCollider::OnHidden() {
    if (PhysicsScene* physics = PhysicsScene::Of(GetScene())) physics->Drop(*this);
}

namespace {
// 100 km: arenas are a few hundred metres across, and a navigation grid of this reach still
// fits its integer cell counts.
constexpr float kFarthest = 100000.0f;

// NaN fails these comparisons, so it is refused as well.
bool Within(const Vec3& v) {
    return std::abs(v.x) <= kFarthest && std::abs(v.y) <= kFarthest && std::abs(v.z) <= kFarthest;
}
}  // namespace

std::string BoxCollider::CheckExtent() const {
    const Vec3 at = Owner().placement.TransformPoint(center);
    // The full size and the centre are each held to the limit separately.
    if (Within(WorldHalfExtents() * 2.0f) && Within(at)) return "";
    return "size and center: the box reaches beyond 100000 m in the world";
}

void BoxCollider::Describe(ComponentInfoBuilder<BoxCollider>& d) {
    d.Name("BoxCollider");
    d.Field("center", &BoxCollider::center);
    d.Field("size", &BoxCollider::size);
    d.Field("isTrigger", &BoxCollider::isTrigger);
    d.Field("navigation", &BoxCollider::navigation);
    d.Validate(&BoxCollider::CheckExtent);
}

}  // namespace wf
