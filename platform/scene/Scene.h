#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Ref.h"
#include "platform/scene/ServiceTable.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Tweener.h"

namespace wf {

class SceneObject;
class Component;
class GameClock;

/// Per-scene physics, plugged in by the physics layer so the scene core stays free of it.
class ScenePhysics {
  public:
    virtual ~ScenePhysics() = default;
    /// One fixed step: step the world, then deliver its contacts and trigger entries.
    virtual void Step(float dt) = 0;
    /// An object is being removed (called for each object of a destroyed tree).
    virtual void Forget(SceneObject& object) = 0;
};

/// A loaded scene: its objects, its templates, and the scheduler and tweens that die with it.
class Scene {
  public:
    Scene(std::string sceneName, GameClock& clock);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    void SetBuildIndex(int index) { buildIndex_ = index; }
    GameClock& Clock() const { return clock_; }
    Scheduler& GetScheduler() { return scheduler_; }
    Tweener& Tweens() { return tweens_; }
    /// The services of the engine that opened this scene (its saved store, fog, player vehicle and
    /// the like). A scene built on its own has an empty table of its own.
    ServiceTable& Services() const { return services_ ? *services_ : unwired_; }
    /// Called by the engine before the scene's objects are built; the table outlives the scene.
    void SetServices(ServiceTable& services) { services_ = &services; }

    /// A new top-level (or child) object, active, with no components.
    SceneObject& CreateObject(const std::string& objectName, SceneObject* parent = nullptr);
    /// A new object held as a template: never live, only cloned.
    SceneObject& CreateTemplate(const std::string& templateName);
    SceneObject* FindTemplate(const std::string& templateName) const;
    /// Copies `prototype` (a template or a live object) with its components and children at a
    /// world position and rotation, under `parent` (nullptr: top level). References inside the
    /// copied tree point into the copy. Hooks run at once if the copy is active.
    SceneObject& Clone(const SceneObject& prototype, const Vec3& position, const Quat& rotation,
                       SceneObject* parent = nullptr);

    /// Marks for destruction at the end of the frame (with its children).
    void Destroy(SceneObject& object);
    /// Lets `object` and its children live on when another scene replaces this one: they keep
    /// their components and state and go on getting frames. A child is made a top-level object
    /// first (keeping its world pose), since its parent goes with the scene. The object stays in
    /// this scene, which the engine keeps beside the open one while anything kept is left in it;
    /// destroying the object ends it for good.
    void KeepAcrossLoads(SceneObject& object);
    /// Hides and destroys everything but the kept objects (this scene is being replaced); true
    /// when something kept is left.
    bool UnloadAllButKept();

    /// First object active in the hierarchy with this name, or nullptr.
    SceneObject* FindByName(const std::string& objectName) const;
    /// Object at a "/"-separated path of names from the roots ("/GamePlay/Arena/Spawn0").
    SceneObject* FindByPath(const std::string& path) const;
    /// First object active in the hierarchy with this tag, or nullptr.
    SceneObject* FindWithTag(const std::string& tag) const;
    std::vector<SceneObject*> FindAllWithTag(const std::string& tag) const;
    const std::vector<SceneObject*>& Roots() const { return roots_; }

    // The component passes of a frame, called by Engine::Frame in the order written there.
    /// One fixed step: the components' physics-step hooks, then the world step.
    void RunPhysicsStep(float dt);
    /// Each component's first run (once), then its frame hook.
    void RunFrame();
    /// Late hooks, for the components that have had their first run.
    void RunLateFrame();
    /// Removes what was marked for destruction (teardown hooks first); the frame's last pass.
    void RemoveDestroyed();
    /// Hides and destroys everything (scene unload).
    void Unload();

    void SetPhysics(std::unique_ptr<ScenePhysics> physics);
    ScenePhysics* Physics() const { return physics_.get(); }

    std::size_t LiveComponentCount() const { return live_.size(); }
    std::size_t ObjectCount() const { return objects_.size(); }

  private:
    friend class SceneObject;
    friend class LifecycleDriver;

    void Adopt(std::unique_ptr<SceneObject> object);
    void AttachRoot(SceneObject& object);
    void DetachRoot(SceneObject& object);
    void NoteCreated(Component& component);
    template <typename Visit>
    static void RunPass(std::vector<Component*>& pass, Visit visit);
    void DestroyNow(SceneObject& object);
    SceneObject& CopyTree(const SceneObject& source, SceneObject* parent,
                          std::map<const Tracked*, Tracked*>& mapping);

    std::string name_;
    int buildIndex_ = -1;
    GameClock& clock_;
    Scheduler scheduler_;
    Tweener tweens_;
    std::unique_ptr<ScenePhysics> physics_;
    ServiceTable* services_ = nullptr;
    mutable ServiceTable unwired_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    std::map<std::string, SceneObject*> templates_;
    // Plain pointers are safe here: a component only goes at the end of a frame, and it leaves
    // this list before it is freed.
    std::vector<Component*> live_;
    // The live components that may still have work in each pass, in creation order. One leaves a
    // pass once it has had its first run and its class turned out not to use that pass's hook, so
    // the interface and the scenery cost the passes nothing.
    std::vector<Component*> physicsPass_;
    std::vector<Component*> framePass_;
    std::vector<Component*> latePass_;
    std::vector<Ref<SceneObject>> doomed_;
    bool unloading_ = false;
};

}  // namespace wf
