#pragma once

// The order in which the engine calls a component's hooks. Tests hold the engine to it.
//
//  1. created     once, the first time the component's object is active in the hierarchy
//                 (at scene load, at clone time, or when an ancestor is shown).
//  2. shown       every time the object becomes active in the hierarchy, right after created.
//                 Parents are shown before their children; on one object, its components in
//                 the order they were added, each created-then-shown before the next.
//  3. first run   once, in the first physics step or frame pass that reaches the component,
//                 before that hook. A component made during a pass waits for the next pass that
//                 starts after it. The late pass runs no first runs: a component made during a
//                 frame has its first run, and only then late calls, in the next frame.
//  4. physics     each fixed step (1/60 s of scaled game time), then contacts and trigger
//                 entries of that step are delivered.
//  5. frame       once per frame, in creation order, over a snapshot of the live components:
//                 whatever is destroyed or hidden meanwhile is skipped.
//  6. late frame  once per frame after the scheduler and tweens ran (cameras, followers).
//  7. hidden      every time the object stops being active in the hierarchy; children first.
//                 The component's timed routines end here.
//  8. destroyed   once, at the end of the frame in which its object was marked for
//                 destruction (hidden first if it was active); children first. Delayed calls,
//                 routines and tweens aimed at it are dropped. A component that was never
//                 created is never destroyed-notified either.
//
// Delayed named calls survive hiding (they run on a hidden object) but not destruction.
//
// A load that replaces a scene hides and destroys its objects, except those kept across loads
// (Scene::KeepAcrossLoads): they get neither hook then, and their frames, routines and delayed
// calls go on in the next scene's frames, ahead of that scene's own components.
//
// Where these fall in a frame: the comment above Engine::Frame (platform/scenes/Engine.cpp)
// numbers every phase of a frame in order. First runs and frames are its phase 3, physics steps
// phase 2, late frames phase 6, and hiding and destruction of doomed objects phase 9, after the
// frame has been drawn.

namespace wf {

enum class LifecycleStage {
    Created,
    Shown,
    FirstRun,
    PhysicsStep,
    Frame,
    LateFrame,
    Hidden,
    Destroyed
};

}  // namespace wf
