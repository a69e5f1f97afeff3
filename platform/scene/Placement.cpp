/*
 * Derives world poses from local ones by walking up the parent chain, and turns world values back
 * into local ones for the setters. Nothing is cached: moving a parent shows at once in its
 * descendants, and a query costs more the deeper the object sits. Apply and Unapply are the two
 * directions of the same mapping, and must change together.
 */
#include "platform/scene/Placement.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/SceneObject.h"

namespace wf {

const Placement* Placement::ParentPlacement() const {
    SceneObject* parent = owner_->Parent();
    return parent ? &parent->placement : nullptr;
}

// A world position needs the parent's whole frame. World() works it out in one walk up the chain
// instead of a walk per value per level, with the same arithmetic in the same order.
Placement::Frame Placement::World() const {
    const Placement* p = ParentPlacement();
    return p ? Within(p->World()) : Local();
}

Placement::Frame Placement::Local() const {
    return {localPosition, localRotation, localScale};
}

// Grouping objects (teams, the level's folders) mostly stand at the origin unturned: their frame
// changes nothing, and every car's world pose passes through two of them each step.
bool Placement::IsIdentity(const Frame& frame) {
    // The comparison is exact. A frame that is off by rounding just takes the full arithmetic, so
    // this only saves work.
    return frame.position == Vec3{0.0f} && frame.rotation == kIdentityRotation &&
           frame.scale == Vec3{1.0f};
}

Placement::Frame Placement::Within(const Frame& parent) const {
    if (IsIdentity(parent)) return Local();
    // The parent's rotation goes on the left. With an unturned parent at x = 10 and scale 2, a
    // child at local x = 1 and scale 1 ends up at x = 10 + 2 * 1 = 12 with scale 2.
    return {Apply(parent, localPosition), parent.rotation * localRotation,
            parent.scale * localScale};
}

Vec3 Placement::Apply(const Frame& frame, const Vec3& local) {
    if (IsIdentity(frame)) return local;
    return frame.position + frame.rotation * (frame.scale * local);
}

Vec3 Placement::Unapply(const Frame& frame, const Vec3& world) {
    if (IsIdentity(frame)) return world;
    const Vec3 unrotated = glm::inverse(frame.rotation) * (world - frame.position);
    // A zero scale would divide by zero. The local value on that axis can't be recovered, so it is
    // left undivided.
    auto safe = [](float v) { return v == 0.0f ? 1.0f : v; };
    return unrotated / Vec3{safe(frame.scale.x), safe(frame.scale.y), safe(frame.scale.z)};
}

Vec3 Placement::Position() const {
    const Placement* p = ParentPlacement();
    return p ? Apply(p->World(), localPosition) : localPosition;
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
    return Apply(World(), local);
}

Vec3 Placement::InverseTransformPoint(const Vec3& world) const {
    return Unapply(World(), world);
}

void Placement::SetPosition(const Vec3& world) {
    const Placement* p = ParentPlacement();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

void Placement::SetRotation(const Quat& world) {
    const Placement* p = ParentPlacement();
    // Solves parent * local = world for local: under a parent turned 30 degrees about an axis, a
    // world turn of 90 about that axis is stored as 60.
    localRotation = p ? glm::inverse(p->Rotation()) * world : world;
}

Placement::Frame Placement::SetPose(const Vec3& worldPosition, const Quat& worldRotation) {
    const Placement* p = ParentPlacement();
    // A top-level object gets the default frame, which is the identity, and so takes the shortcut
    // below.
    const Frame parent = p ? p->World() : Frame{};
    if (IsIdentity(parent)) {
        localPosition = worldPosition;
        localRotation = worldRotation;
        return Local();
    }
    localPosition = Unapply(parent, worldPosition);
    localRotation = glm::inverse(parent.rotation) * worldRotation;
    // Worked out again from the stored local values, so the caller gets the same pose that World()
    // will give. The parent's frame is reused, which saves a second walk.
    return Within(parent);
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
    const Frame world = World();
    // Each call multiplies on the right, so a point is scaled first, then turned, then moved, as
    // in Apply.
    Mat4 m = glm::translate(Mat4{1.0f}, world.position);
    m *= glm::mat4_cast(world.rotation);
    return glm::scale(m, world.scale);
}

}  // namespace wf
