/*
 * Keeps an object's place in the tree, its components and its cached active flag. Changes to the
 * switch or the parent follow one order: update the links or the switch, refresh the flags down
 * the tree, then let LifecycleDriver run the hooks, which read those flags. The scene owns the
 * object; parent and child links are plain pointers.
 */
#include "platform/scene/SceneObject.h"

#include <algorithm>

#include "platform/scene/LifecycleDriver.h"
#include "platform/scene/Scene.h"

namespace wf {

SceneObject::SceneObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), placement(*this), scene_(&scene) {}

SceneObject::~SceneObject() = default;

void SceneObject::RefreshActive() {
    // Uses the parent's cached flag, so the parent must be refreshed first. A child that is
    // switched on under an inactive parent comes out inactive.
    activeInHierarchy_ = activeSelf_ && !isTemplate_ && (!parent_ || parent_->activeInHierarchy_);
    for (SceneObject* child : children_) child->RefreshActive();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool parentActive = !parent_ || parent_->ActiveInHierarchy();
    activeSelf_ = active;
    RefreshActive();
    // The switch is stored even when no hooks run; under an inactive parent it takes effect once
    // that parent is shown.
    if (!parentActive || isTemplate_ || destroying_) return;
    if (active) {
        LifecycleDriver::ShowTree(*this);
    } else {
        LifecycleDriver::HideTree(*this);
    }
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    for (SceneObject* p = parent; p; p = p->parent_) {
        if (p == this) return;  // would make a cycle
    }
    // Read before the links change, since world values are derived through the current parent.
    const Vec3 worldPosition = placement.Position();
    const Quat worldRotation = placement.Rotation();
    const Vec3 worldScale = placement.LossyScale();
    const bool wasActive = ActiveInHierarchy();

    if (parent_) {
        std::erase(parent_->children_, this);
    } else {
        scene_->DetachRoot(*this);
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
    } else {
        scene_->AttachRoot(*this);
    }
    RefreshActive();

    // Done before any hook runs, so a shown hook sees the final pose. Without keepWorld the local
    // values stay and the object moves with its new parent.
    if (keepWorld) {
        placement.SetPose(worldPosition, worldRotation);
        const Vec3 parentScale = parent_ ? parent_->placement.LossyScale() : Vec3{1.0f};
        auto safe = [](float v) { return v == 0.0f ? 1.0f : v; };
        placement.localScale =
            worldScale / Vec3{safe(parentScale.x), safe(parentScale.y), safe(parentScale.z)};
    }
    const bool isActive = ActiveInHierarchy();
    // Moving between two active parents runs no hooks.
    if (isActive && !wasActive) LifecycleDriver::ShowTree(*this);
    if (!isActive && wasActive) LifecycleDriver::HideTree(*this);
}

SceneObject* SceneObject::Child(std::size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
}

// Looks at direct children only, inactive ones included; the first of several equal names wins.
SceneObject* SceneObject::FindChild(const std::string& childName) const {
    for (SceneObject* c : children_) {
        if (c->name == childName) return c;
    }
    return nullptr;
}

std::string SceneObject::Path() const {
    std::string path = parent_ ? parent_->Path() : std::string();
    return path + "/" + name;
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component,
                                     const ComponentInfo& info) {
    // Set before Arrive, because Show reaches the object and its scene through the owner.
    component->owner_ = this;
    component->info_ = &info;
    Component* raw = component.get();
    components_.push_back(std::move(component));
    if (!isTemplate_ && !destroying_) LifecycleDriver::Arrive(*raw);
    return raw;
}

}  // namespace wf
