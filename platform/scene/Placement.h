#pragma once

#include "platform/core/Math.h"

namespace wf {

class SceneObject;

/// Where a scene object stands: local position, rotation and scale relative to its parent, and
/// the world values derived through the parent chain.
class Placement {
  public:
    explicit Placement(SceneObject& owner) : owner_(&owner) {}

    Vec3 localPosition{0.0f};
    Quat localRotation = kIdentityRotation;
    Vec3 localScale{1.0f};

    SceneObject& Owner() const { return *owner_; }

    /// World position, rotation and scale together.
    struct Frame {
        Vec3 position{0.0f};
        Quat rotation = kIdentityRotation;
        Vec3 scale{1.0f};
    };
    /// For callers that need more than one world value: one walk up the parent chain for all.
    Frame World() const;
    Vec3 Position() const;
    Quat Rotation() const;
    /// Product of the scales up the chain (no shear: rotated non-uniform parents are approximated).
    Vec3 LossyScale() const;
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);
    /// Answers the world frame it ends up in, which rounding through the parents may move by a
    /// hair from what was asked.
    Frame SetPose(const Vec3& worldPosition, const Quat& worldRotation);

    /// Local +z, +x and +y axes in world space.
    Vec3 Forward() const;
    Vec3 Right() const;
    Vec3 Up() const;

    /// A world point expressed in this placement's local coordinates (scale included).
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformPoint(const Vec3& local) const;
    Mat4 WorldMatrix() const;

  private:
    friend class SceneObject;
    Frame Local() const;
    /// This placement's world frame when its parent's is `parent`.
    Frame Within(const Frame& parent) const;
    static bool IsIdentity(const Frame& frame);
    static Vec3 Apply(const Frame& frame, const Vec3& local);
    static Vec3 Unapply(const Frame& frame, const Vec3& world);
    void Rebind(SceneObject& owner) { owner_ = &owner; }
    const Placement* ParentPlacement() const;
    SceneObject* owner_;
};

}  // namespace wf
