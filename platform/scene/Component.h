#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "platform/scene/Handle.h"
#include "platform/scene/Ref.h"

namespace wf {

class SceneObject;
class Scene;
class ComponentInfo;
class Routine;
struct Contact;
struct TriggerContact;

/// Argument of a named operation (button bindings, named calls): none, a whole number, a
/// float, a text or a scene object. The alternatives are in ArgumentKind order.
using OperationArg = std::variant<std::monostate, int, float, std::string, Ref<SceneObject>>;

/// What an operation takes, and what an argument is.
enum class ArgumentKind { None, Int, Float, Text, Object };

inline ArgumentKind KindOf(const OperationArg& arg) {
    return static_cast<ArgumentKind>(arg.index());
}
/// The word scene files use for a kind ("none", "int", "float", "text", "object").
std::string_view KindName(ArgumentKind kind);
/// An argument fits an operation of its own kind; a whole number also fits one taking a float.
bool ArgumentFits(ArgumentKind argument, ArgumentKind parameter);

/// Behaviour attached to a scene object. The engine calls the hooks in the order written down
/// in Lifecycle.h; a component never calls its own hooks.
class Component : public Tracked {
  public:
    Component() = default;
    Component(const Component&) = default;
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    SceneObject& Owner() const { return *owner_; }
    Scene& GetScene() const;
    /// Registered class name ("DMManager"), as scene files and named calls use it.
    const std::string& TypeName() const;
    const ComponentInfo& Info() const { return *info_; }

    /// After `seconds` of scaled game time, run this component's operation `name`. Dropped if
    /// the component is destroyed first; an unknown name is logged when due and skipped.
    void After(float seconds, std::string_view name);
    /// Runs a registered operation by name now; false (and a log line) if it is unknown, if
    /// `arg` does not fit it, or if its scene object argument is gone.
    bool Call(std::string_view name, const OperationArg& arg = {});
    /// Starts a timed routine owned by this component; it ends when the object is hidden.
    void StartRoutine(Routine routine);
    /// Ends every routine this component started.
    void StopRoutines();

    bool IsCreated() const { return created_; }
    /// True while the owner is active in the hierarchy and the component has been shown.
    bool IsShown() const { return shown_; }

  protected:
    virtual void OnCreated() {}
    virtual void OnShown() {}
    virtual void OnFirstRun() {}
    virtual void OnHidden() {}
    virtual void OnDestroyed() {}
    // The base versions note that a class does not use the hook, so the passes and deliveries
    // skip it afterwards.
    virtual void OnPhysicsStep() { unusedHooks_ |= kNoPhysicsStep; }
    virtual void OnFrame() { unusedHooks_ |= kNoFrame; }
    virtual void OnLateFrame() { unusedHooks_ |= kNoLateFrame; }
    virtual void OnContact(const Contact&) { unusedHooks_ |= kNoContact; }
    virtual void OnTriggerEntered(const TriggerContact&) { unusedHooks_ |= kNoTriggerEntered; }

  private:
    friend class SceneObject;
    friend class Scene;
    friend class ComponentInfo;
    friend class LifecycleDriver;

    SceneObject* owner_ = nullptr;
    const ComponentInfo* info_ = nullptr;
    bool created_ = false;
    bool shown_ = false;
    bool firstRunDone_ = false;
    bool destroyedNotified_ = false;
    static constexpr unsigned kNoPhysicsStep = 1;
    static constexpr unsigned kNoFrame = 2;
    static constexpr unsigned kNoLateFrame = 4;
    static constexpr unsigned kNoContact = 8;
    static constexpr unsigned kNoTriggerEntered = 16;
    unsigned unusedHooks_ = 0;
};

}  // namespace wf
