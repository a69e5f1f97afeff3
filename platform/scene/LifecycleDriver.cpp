/*
 * Calls component hooks when an object's activity changes, when the scene runs a pass and when a
 * tree is destroyed. Flags on the component record how far it has come, and they are set before
 * the matching hook runs, so a hook that switches its own object on or off meets an up-to-date
 * state. Show and Hide act on one component, while the tree walks decide which components they
 * reach.
 */
#include "platform/scene/LifecycleDriver.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace wf {

void LifecycleDriver::Show(Component& c) {
    if (!c.created_) {
        c.created_ = true;
        // Joins the pass lists before the hook, so components that OnCreated adds line up behind
        // this one.
        c.Owner().GetScene().NoteCreated(c);
        c.OnCreated();
    }
    // The created hook may have hidden the object again.
    if (!c.shown_ && c.Owner().ActiveInHierarchy()) {
        c.shown_ = true;
        c.OnShown();
    }
}

void LifecycleDriver::Hide(Component& c) {
    if (!c.shown_) return;
    c.shown_ = false;
    c.StopRoutines();
    c.OnHidden();
}

void LifecycleDriver::Arrive(Component& c) {
    if (c.Owner().ActiveInHierarchy()) Show(c);
}

void LifecycleDriver::ShowTree(SceneObject& object) {
    // Index loops: hooks may add components or children while we walk.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        // A hook may have switched the object off; its remaining components and its children then
        // wait for the next ShowTree.
        if (!object.ActiveInHierarchy()) return;
        Show(*object.components_[i]);
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        SceneObject* child = object.children_[i];
        if (child->ActiveInHierarchy()) ShowTree(*child);
    }
}

void LifecycleDriver::HideTree(SceneObject& object) {
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        SceneObject* child = object.children_[i];
        // Tests the child's own switch, because SetActive has already cleared the hierarchy flags
        // by now. A child that is itself switched off was hidden earlier.
        if (child->activeSelf_) HideTree(*child);
    }
    for (std::size_t i = object.components_.size(); i-- > 0;) {
        if (i < object.components_.size()) Hide(*object.components_[i]);
    }
}

void LifecycleDriver::DestroyTree(SceneObject& object) {
    for (std::size_t i = 0; i < object.children_.size(); ++i) DestroyTree(*object.children_[i]);
    for (auto& c : object.components_) {
        if (!c->created_ || c->destroyedNotified_) continue;
        c->destroyedNotified_ = true;
        c->StopRoutines();
        c->OnDestroyed();
    }
}

void LifecycleDriver::FirstRunIfDue(Component& c) {
    if (c.firstRunDone_) return;
    c.firstRunDone_ = true;
    c.OnFirstRun();
}

bool LifecycleDriver::PhysicsStep(Component& c) {
    FirstRunIfDue(c);
    // shown_ is read after the first run, which may have hidden the component.
    if (c.shown_ && !(c.unusedHooks_ & Component::kNoPhysicsStep)) c.OnPhysicsStep();
    // A hidden component still answers true unless its bit is set, so it keeps its place for when
    // it is shown again.
    return !(c.unusedHooks_ & Component::kNoPhysicsStep);
}

bool LifecycleDriver::Frame(Component& c) {
    FirstRunIfDue(c);
    if (c.shown_ && !(c.unusedHooks_ & Component::kNoFrame)) c.OnFrame();
    return !(c.unusedHooks_ & Component::kNoFrame);
}

bool LifecycleDriver::LateFrame(Component& c) {
    // The late pass runs no first runs: one made during this frame missed the frame pass, so it
    // stays in line and gets its late call after its first run, next frame.
    if (!c.firstRunDone_) return true;
    if (c.shown_ && !(c.unusedHooks_ & Component::kNoLateFrame)) c.OnLateFrame();
    return !(c.unusedHooks_ & Component::kNoLateFrame);
}

void LifecycleDriver::DeliverContact(Component& c, const Contact& contact) {
    if (c.shown_ && !(c.unusedHooks_ & Component::kNoContact)) c.OnContact(contact);
}

void LifecycleDriver::DeliverTrigger(Component& c, const TriggerContact& entry) {
    if (c.shown_ && !(c.unusedHooks_ & Component::kNoTriggerEntered)) c.OnTriggerEntered(entry);
}

}  // namespace wf
