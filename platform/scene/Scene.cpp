/*
 * Owns a scene's objects, runs the component passes over them and removes what was marked for
 * destruction. objects_ holds the ownership, while the roots, templates, child lists and pass
 * lists are plain pointers into it and must be cleared of an object before it is freed. Components
 * enter the pass lists through NoteCreated and leave them when a pass no longer needs them or
 * their object goes. Destroy only marks, so pointers stay valid during a pass; RemoveDestroyed
 * runs the teardown hooks and then frees.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/LifecycleDriver.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameClock.h"

namespace wf {

// The clock is kept by reference and must outlive the scene.
Scene::Scene(std::string sceneName, GameClock& clock)
    : name_(std::move(sceneName)), clock_(clock), scheduler_(clock) {}

Scene::~Scene() {
    Unload();
}

void Scene::Adopt(std::unique_ptr<SceneObject> object) {
    objects_.push_back(std::move(object));
}

void Scene::NoteCreated(Component& component) {
    live_.push_back(&component);
    // Joins every pass at first; RunPass drops it from those whose visit answers false.
    physicsPass_.push_back(&component);
    framePass_.push_back(&component);
    latePass_.push_back(&component);
}

void Scene::AttachRoot(SceneObject& object) {
    // Templates stay out of the roots, so path lookups and the unload loops don't meet them.
    if (!object.isTemplate_) roots_.push_back(&object);
}

void Scene::DetachRoot(SceneObject& object) {
    std::erase(roots_, &object);
}

SceneObject& Scene::CreateObject(const std::string& objectName, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(*this, objectName);
    SceneObject& ref = *object;
    Adopt(std::move(object));
    if (parent) {
        ref.parent_ = parent;
        parent->children_.push_back(&ref);
    } else {
        AttachRoot(ref);
    }
    // Has to follow the linking above, since the flag is derived from the parent's.
    ref.RefreshActive();
    return ref;
}

SceneObject& Scene::CreateTemplate(const std::string& templateName) {
    auto object = std::make_unique<SceneObject>(*this, templateName);
    // Set before RefreshActive, which then keeps the template inactive whatever its own switch
    // says.
    object->isTemplate_ = true;
    object->RefreshActive();
    SceneObject& ref = *object;
    Adopt(std::move(object));
    // A second template of the same name takes over the entry; the earlier object stays owned by
    // objects_.
    templates_[templateName] = &ref;
    return ref;
}

SceneObject* Scene::FindTemplate(const std::string& templateName) const {
    auto it = templates_.find(templateName);
    return it == templates_.end() ? nullptr : it->second;
}

// Copies one object and then its children, noting in `mapping` which copy stands for which
// original, for objects and components alike. The active flags are not refreshed here, so the
// caller must do that once the tree is complete.
SceneObject& Scene::CopyTree(const SceneObject& source, SceneObject* parent,
                             std::map<const Tracked*, Tracked*>& mapping) {
    SceneObject& copy = CreateObject(source.name, parent);
    copy.tag = source.tag;
    copy.layer = source.layer;
    copy.placement.localPosition = source.placement.localPosition;
    copy.placement.localRotation = source.placement.localRotation;
    copy.placement.localScale = source.placement.localScale;
    copy.activeSelf_ = source.activeSelf_;
    mapping[&source] = &copy;
    // Components are attached without hooks; the clone is shown once it is whole.
    for (const auto& c : source.components_) {
        std::unique_ptr<Component> cloned = c->Info().clone(*c);
        cloned->owner_ = &copy;
        cloned->info_ = &c->Info();
        // A live prototype's components have already been created and shown. The copy starts over,
        // or Show would skip its created hook.
        cloned->created_ = cloned->shown_ = cloned->firstRunDone_ = cloned->destroyedNotified_ =
            false;
        mapping[c.get()] = cloned.get();
        copy.components_.push_back(std::move(cloned));
    }
    for (const SceneObject* child : source.children_) CopyTree(*child, &copy, mapping);
    return copy;
}

SceneObject& Scene::Clone(const SceneObject& prototype, const Vec3& position, const Quat& rotation,
                          SceneObject* parent) {
    std::map<const Tracked*, Tracked*> mapping;
    // Build the copy detached and inactive so no hook sees half a tree.
    const bool wantActive = prototype.activeSelf_;
    SceneObject& copy = CopyTree(prototype, nullptr, mapping);
    // Switched off by hand instead of through SetActive, which would run hide hooks on components
    // that were never shown.
    copy.activeSelf_ = false;
    copy.RefreshActive();
    // A target inside the prototype becomes its counterpart in the copy; one outside it, such as
    // another object in the scene, is left as it is.
    const RefRemap remap = [&mapping](Tracked* target) -> Tracked* {
        auto it = mapping.find(target);
        return it == mapping.end() ? target : it->second;
    };
    for (auto& [from, to] : mapping) {
        // The mapping holds objects too, and only components have fields to remap.
        auto* component = dynamic_cast<Component*>(to);
        if (!component) continue;
        for (const FieldInfo& f : component->Info().fields) f.remap(*component, remap);
    }
    // The copy is still top level, so its local pose is its world pose.
    copy.placement.localPosition = position;
    copy.placement.localRotation = rotation;
    // Keeps the world scale as well: a copy of scale 1 put under a parent of scale 2 gets a local
    // scale of 0.5.
    if (parent) copy.SetParent(parent, true);
    // The hooks run here, with the references, pose and parent all in place. Under an inactive
    // parent they wait until it is shown.
    copy.SetActive(wantActive);
    return copy;
}

void Scene::Destroy(SceneObject& object) {
    // Stops a second mark, so an object enters doomed_ once even if its parent is destroyed after
    // it.
    if (object.destroying_ || object.isTemplate_) return;
    object.destroying_ = true;
    doomed_.emplace_back(&object);
    for (SceneObject* child : object.children_) Destroy(*child);
}

void Scene::KeepAcrossLoads(SceneObject& object) {
    if (object.isTemplate_ || object.destroying_) return;
    // Only roots are checked for the kept flag, so a child has to become one first.
    if (object.parent_) object.SetParent(nullptr, true);
    object.keptAcrossLoads_ = true;
}

bool Scene::UnloadAllButKept() {
    const auto notKept = [](const SceneObject* r) { return !r->keptAcrossLoads_; };
    // Teardown hooks may make new objects; they go too.
    while (std::any_of(roots_.begin(), roots_.end(), notKept)) {
        std::vector<SceneObject*> doomed;
        std::copy_if(roots_.begin(), roots_.end(), std::back_inserter(doomed), notKept);
        for (SceneObject* r : doomed) Destroy(*r);
        // This takes the doomed roots out of roots_, which is what lets the loop end.
        RemoveDestroyed();
    }
    return !roots_.empty();
}

// Searches in creation order, so the oldest match wins.
SceneObject* Scene::FindByName(const std::string& objectName) const {
    for (const auto& o : objects_) {
        if (!o->isTemplate_ && !o->destroying_ && o->name == objectName && o->ActiveInHierarchy())
            return o.get();
    }
    return nullptr;
}

// Unlike the name and tag searches, this also finds inactive objects. For "/A/B" the parts run
// from 1 to 2 and from 3 to 4, and then pos = 5 ends the loop.
SceneObject* Scene::FindByPath(const std::string& path) const {
    std::size_t pos = path.starts_with('/') ? 1 : 0;
    SceneObject* current = nullptr;
    // With <=, an empty path or a trailing slash yields an empty part and so nullptr.
    while (pos <= path.size()) {
        const std::size_t next = std::min(path.find('/', pos), path.size());
        const std::string part = path.substr(pos, next - pos);
        if (part.empty()) return nullptr;
        if (!current) {
            auto it = std::find_if(roots_.begin(), roots_.end(),
                                   [&](SceneObject* r) { return r->name == part; });
            current = it == roots_.end() ? nullptr : *it;
        } else {
            current = current->FindChild(part);
        }
        if (!current) return nullptr;
        pos = next + 1;
    }
    return current;
}

SceneObject* Scene::FindWithTag(const std::string& tag) const {
    for (const auto& o : objects_) {
        // Needs no template check: templates and their children are never active in the hierarchy.
        if (o->tag == tag && !o->destroying_ && o->ActiveInHierarchy()) return o.get();
    }
    return nullptr;
}

std::vector<SceneObject*> Scene::FindAllWithTag(const std::string& tag) const {
    std::vector<SceneObject*> found;
    for (const auto& o : objects_) {
        if (o->tag == tag && !o->destroying_ && o->ActiveInHierarchy()) found.push_back(o.get());
    }
    return found;
}

// `visit` answers whether the component still wants this pass. Hooks may create components while
// the pass runs (appended to `pass`, hence the indices); only the components it started with are
// visited, and the newcomers close up behind those that stay.
template <typename Visit>
void Scene::RunPass(std::vector<Component*>& pass, Visit visit) {
    const std::size_t count = pass.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = pass[i];
        const SceneObject& owner = c->Owner();
        // Objects that are inactive or marked for destruction are not visited but keep their
        // place, so a component shown again later still gets its hooks.
        const bool skipped = owner.destroying_ || !owner.ActiveInHierarchy();
        if (skipped || visit(*c)) pass[kept++] = c;
    }
    // Closes the gap between those kept and the newcomers. If one of four leaves, index 3 is
    // erased and a newcomer at index 4 moves to 3.
    pass.erase(pass.begin() + static_cast<std::ptrdiff_t>(kept),
               pass.begin() + static_cast<std::ptrdiff_t>(count));
}

void Scene::RunPhysicsStep(float dt) {
    RunPass(physicsPass_, [](Component& c) { return LifecycleDriver::PhysicsStep(c); });
    if (physics_) physics_->Step(dt);
}

void Scene::RunFrame() {
    RunPass(framePass_, [](Component& c) { return LifecycleDriver::Frame(c); });
}

void Scene::RunLateFrame() {
    RunPass(latePass_, [](Component& c) { return LifecycleDriver::LateFrame(c); });
}

void Scene::DestroyNow(SceneObject& object) {
    // Hides first, so a shown component gets its hidden hook before its destroyed hook.
    if (object.ActiveInHierarchy()) LifecycleDriver::HideTree(object);
    LifecycleDriver::DestroyTree(object);
}

void Scene::RemoveDestroyed() {
    if (doomed_.empty()) return;
    // Teardown hooks may mark more objects; keep going until nothing new is doomed.
    std::vector<SceneObject*> gone;
    while (!doomed_.empty()) {
        std::vector<Ref<SceneObject>> batch;
        // Swapped out because a hook may call Destroy, which appends to doomed_ while this batch
        // is being walked.
        batch.swap(doomed_);
        for (auto& ref : batch) {
            SceneObject* o = ref.Get();
            if (!o) continue;
            // Only the top of a doomed tree starts the hooks; DestroyTree covers its descendants,
            // which are in the list as well.
            if (!o->parent_ || !o->parent_->destroying_) DestroyNow(*o);
            gone.push_back(o);
        }
    }
    // Unlinking waits until the hooks are done, so these could still reach the other doomed
    // objects.
    for (SceneObject* o : gone) {
        tweens_.KillTarget(*o);
        if (physics_) physics_->Forget(*o);
        // A doomed parent's child list goes with the parent, so only a surviving parent's needs
        // the erase.
        if (o->parent_ && !o->parent_->destroying_) std::erase(o->parent_->children_, o);
        if (!o->parent_) DetachRoot(*o);
    }
    // Must come before objects are freed, as the test reads each component's owner.
    for (auto* list : {&live_, &physicsPass_, &framePass_, &latePass_})
        std::erase_if(*list, [](const Component* c) { return c->Owner().destroying_; });
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->destroying_; });
}

void Scene::Unload() {
    if (unloading_) return;
    unloading_ = true;
    const std::vector<SceneObject*> roots = roots_;
    for (SceneObject* r : roots) Destroy(*r);
    RemoveDestroyed();
    for (auto* list : {&live_, &physicsPass_, &framePass_, &latePass_}) list->clear();
    // Destroy passes over templates, so they are freed here, without hooks.
    objects_.clear();
    templates_.clear();
    roots_.clear();
    // Dropped last, because RemoveDestroyed above still calls Forget on it.
    physics_.reset();
}

void Scene::SetPhysics(std::unique_ptr<ScenePhysics> physics) {
    physics_ = std::move(physics);
}

}  // namespace wf
