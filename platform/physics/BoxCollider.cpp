#include "platform/physics/BoxCollider.h"

#include "platform/physics/PhysicsScene.h"

namespace wf {

Vec3 BoxCollider::WorldHalfExtents() const {
    return glm::abs(size * Owner().placement.LossyScale()) * 0.5f;
}

void BoxCollider::OnShown() {
    if (PhysicsScene* physics = PhysicsScene::Of(GetScene())) physics->Want(*this);
}

void BoxCollider::OnHidden() {
    if (PhysicsScene* physics = PhysicsScene::Of(GetScene())) physics->Drop(*this);
}

void BoxCollider::Describe(ComponentInfoBuilder<BoxCollider>& d) {
    d.Name("BoxCollider");
    d.Field("center", &BoxCollider::center);
    d.Field("size", &BoxCollider::size);
    d.Field("isTrigger", &BoxCollider::isTrigger);
    d.Field("navigation", &BoxCollider::navigation);
}

}  // namespace wf
