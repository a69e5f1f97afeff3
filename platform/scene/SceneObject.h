#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Placement.h"
#include "platform/scene/Ref.h"

namespace wf {

class Scene;

/// A node of a scene: name, tag, layer, active flag, placement, components and children.
class SceneObject : public Tracked {
  public:
    SceneObject(Scene& scene, std::string objectName);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject() override;

    std::string name;
    std::string tag;
    int layer = 0;  ///< 0..31
    Placement placement;

    Scene& GetScene() const { return *scene_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Shows or hides the object; runs created/shown or hidden hooks synchronously.
    void SetActive(bool active);

    SceneObject* Parent() const { return parent_; }
    const std::vector<SceneObject*>& Children() const { return children_; }
    /// Re-parents; with keepWorld the world position, rotation and scale stay as they are.
    /// nullptr makes it a top-level object.
    void SetParent(SceneObject* parent, bool keepWorld = true);
    SceneObject* Child(std::size_t index) const;
    /// Direct child by name, or nullptr.
    SceneObject* FindChild(const std::string& childName) const;
    /// "/"-separated names from the scene root, for messages.
    std::string Path() const;

    template <typename T>
    T* Add();
    /// Adds a component made elsewhere (the loader and cloner); runs its hooks if active.
    Component* AddComponent(std::unique_ptr<Component> component, const ComponentInfo& info);
    template <typename T>
    T* Get() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    /// Marked for destruction at the end of the frame.
    bool IsDestroying() const { return destroying_; }
    /// A template held by the scene, never live.
    bool IsTemplate() const { return isTemplate_; }
    /// Lives on, with its children, when another scene replaces this one (Scene::KeepAcrossLoads).
    bool KeptAcrossLoads() const { return keptAcrossLoads_; }

  private:
    friend class Scene;
    friend class LifecycleDriver;

    Scene* scene_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    /// Recomputes the cached hierarchy flag of this object and everything below it.
    void RefreshActive();

    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // kept up to date by every change of flag or parent
    bool destroying_ = false;
    bool isTemplate_ = false;
    bool keptAcrossLoads_ = false;
};

}  // namespace wf

#include "platform/scene/ComponentInfo.h"

namespace wf {

template <typename T>
T* SceneObject::Add() {
    return static_cast<T*>(AddComponent(std::make_unique<T>(), ComponentInfo::Of<T>()));
}

template <typename T>
T* SceneObject::Get() const {
    for (const auto& c : components_) {
        if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
    }
    return nullptr;
}

}  // namespace wf

namespace wf {

template <typename T>
void FieldTraits<Ref<T>>::Read(const FieldValue& value, Ref<T>& v, FieldReader& reader) {
    if (value.IsNull()) {
        v.Reset();
        return;
    }
    detail::Expect(value.IsText(), "an object path text (or null)");
    reader.ResolveObject(value.Text(), [&v](SceneObject& o) {
        if constexpr (std::is_same_v<T, SceneObject>) {
            v = &o;
        } else {
            T* found = o.Get<T>();
            if (!found) throw FieldError("the object carries no " + ComponentInfo::Of<T>().name);
            v = found;
        }
    });
}

template <typename T>
std::string FieldTraits<Ref<T>>::Write(const Ref<T>& v) {
    T* target = v.Get();
    if (!target) return FieldText::Null();
    if constexpr (std::is_same_v<T, SceneObject>) {
        return FieldText::Quoted(target->Path());
    } else {
        return FieldText::Quoted(target->Owner().Path());
    }
}

}  // namespace wf
