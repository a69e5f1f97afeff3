#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace wf {

class SceneObject;

/// A touch that began in the last physics step, as one of the two objects sees it.
struct Contact {
    /// The other body's object (for a static collider: the collider's own object).
    SceneObject* other = nullptr;
    /// The colliders' own objects (a car's child part, or the body object itself).
    SceneObject* thisCollider = nullptr;
    SceneObject* otherCollider = nullptr;
    /// This object's velocity minus the other's, taken before the step resolved the touch, m/s.
    Vec3 relativeVelocity{0.0f};
    /// Contact points; normals point from the other object towards this one.
    std::vector<ContactPoint> points;
};

/// A collider that began to overlap a trigger volume in the last physics step.
struct TriggerContact {
    /// The entering collider's own scene object (tagged or not, as that object is).
    SceneObject* other = nullptr;
    /// The object of the body that collider belongs to (the same object when it has no body).
    SceneObject* otherBody = nullptr;
};

}  // namespace wf
