#include "platform/scene/Placement.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/SceneObject.h"

namespace wf {

const Placement* Placement::ParentPlacement() const {
    SceneObject* parent = owner_->Parent();
    return parent ? &parent->placement : nullptr;
}

Vec3 Placement::Position() const {
    const Placement* p = ParentPlacement();
    return p ? p->TransformPoint(localPosition) : localPosition;
}

Quat Placement::Rotation() const {
    const Placement* p = ParentPlacement();
    return p ? p->Rotation() * localRotation : localRotation;
}

Vec3 Placement::LossyScale() const {
    const Placement* p = ParentPlacement();
    return p ? p->LossyScale() * localScale : localScale;
}

Vec3 Placement::TransformPoint(const Vec3& local) const {
    return Position() + Rotation() * (LossyScale() * local);
}

Vec3 Placement::InverseTransformPoint(const Vec3& world) const {
    const Vec3 scale = LossyScale();
    const Vec3 unrotated = glm::inverse(Rotation()) * (world - Position());
    auto safe = [](float v) { return v == 0.0f ? 1.0f : v; };
    return unrotated / Vec3{safe(scale.x), safe(scale.y), safe(scale.z)};
}

void Placement::SetPosition(const Vec3& world) {
    const Placement* p = ParentPlacement();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

void Placement::SetRotation(const Quat& world) {
    const Placement* p = ParentPlacement();
    localRotation = p ? glm::inverse(p->Rotation()) * world : world;
}

void Placement::SetPose(const Vec3& worldPosition, const Quat& worldRotation) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
}

Vec3 Placement::Forward() const {
    return Rotation() * Vec3{0, 0, 1};
}
Vec3 Placement::Right() const {
    return Rotation() * Vec3{1, 0, 0};
}
Vec3 Placement::Up() const {
    return Rotation() * Vec3{0, 1, 0};
}

Mat4 Placement::WorldMatrix() const {
    Mat4 m = glm::translate(Mat4{1.0f}, Position());
    m *= glm::mat4_cast(Rotation());
    return glm::scale(m, LossyScale());
}

}  // namespace wf
