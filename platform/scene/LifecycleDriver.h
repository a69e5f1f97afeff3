#pragma once

namespace wf {

class SceneObject;
class Component;
struct Contact;
struct TriggerContact;

/// Calls components' hooks in the order of Lifecycle.h. The only code that calls them.
class LifecycleDriver {
  public:
    /// `object` just became active in the hierarchy: create and show, parents first.
    static void ShowTree(SceneObject& object);
    /// `object` just stopped being active in the hierarchy: hide, children first.
    static void HideTree(SceneObject& object);
    /// A component added to an object that is already active.
    static void Arrive(Component& component);
    /// Destruction hooks for the subtree, children first.
    static void DestroyTree(SceneObject& object);

    static void FirstRunIfDue(Component& component);
    // Each pass's hook; false once the component never needs that pass again.
    static bool PhysicsStep(Component& component);
    static bool Frame(Component& component);
    static bool LateFrame(Component& component);
    static void DeliverContact(Component& component, const Contact& contact);
    static void DeliverTrigger(Component& component, const TriggerContact& entry);

  private:
    static void Show(Component& component);
    static void Hide(Component& component);
};

}  // namespace wf
