#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace wf {

class StepParticipant;

/// Rigid bodies made of boxes, stepped at a fixed rate by the game loop. Gravity is (0, -9.81, 0).
/// The same calls in the same order give bit-identical results. Every call that names an unknown
/// body writes one log line and does nothing; queries then answer zero / empty values.
class PhysicsWorld {
  public:
    /// The physics library's state; complete only in PhysicsWorldImpl.h, which only
    /// platform/physics .cpp files include.
    class Impl;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Returns 0 (and logs why) when the description is unusable: no boxes, a box without volume,
    /// a layer that is not exactly one bit, or non-finite numbers.
    BodyId CreateBody(const BodyDesc& desc);
    /// Refused with a log line for a car's chassis (held by a WheelRig): destroy the car instead.
    void DestroyBody(BodyId id);
    bool Exists(BodyId id) const;
    std::size_t BodyCount() const;
    std::uint64_t UserData(BodyId id) const;

    /// Adds a collider while the game runs; a dynamic body's inertia is recomputed, its pose kept.
    void AddBox(BodyId id, const BoxShape& box);

    /// Teleports the body; a kinematic body's velocity for the next step follows from the move.
    void SetPose(BodyId id, const Vec3& position, const Quat& rotation);
    Pose GetPose(BodyId id) const;
    /// True when the body slept through the whole of the last step, so that its pose is the one
    /// it had before: a body woken in a step stays awake for seconds before it may sleep again.
    bool SleptThroughStep(BodyId id) const;

    /// m/s. This, SetAngularVelocity, SetMass and SetRotationFrozen apply to dynamic bodies only;
    /// for other bodies they log and do nothing.
    void SetLinearVelocity(BodyId id, const Vec3& velocity);
    /// m/s, as the last step left it.
    Vec3 LinearVelocity(BodyId id) const;
    /// m/s, as the last step began: the speed that step's contacts came in with. Zero for static
    /// bodies and for bodies made since.
    Vec3 VelocityBeforeStep(BodyId id) const;
    /// Radians per second about each world axis.
    void SetAngularVelocity(BodyId id, const Vec3& velocity);
    /// Radians per second about each world axis.
    Vec3 AngularVelocity(BodyId id) const;

    /// Newtons through the centre of mass, acting during the next Step only.
    /// Forces and impulses do nothing to static, kinematic and trigger bodies.
    void AddForce(BodyId id, const Vec3& force);
    /// Newtons at a world-space point, acting during the next Step only.
    void AddForceAtPoint(BodyId id, const Vec3& force, const Vec3& worldPoint);
    /// Newton-seconds through the centre of mass, changing the velocity at once.
    void AddImpulse(BodyId id, const Vec3& impulse);

    /// True for an axis stops the body turning about that world axis.
    void SetRotationFrozen(BodyId id, bool x, bool y, bool z);
    /// Kilograms, > 0.
    void SetMass(BodyId id, float mass);

    /// Exactly one simulation step of dt seconds (the game uses 1/60); dt must be > 0. The
    /// participants' BeforeStep runs first, before the world moves anything.
    void Step(float dt);

    /// Pairs that began touching during the last Step, ordered by (a, b).
    const std::vector<ContactEvent>& Contacts() const;
    /// Colliders that began to overlap a trigger during the last Step, ordered by trigger, other,
    /// box.
    const std::vector<TriggerEntry>& TriggerEntries() const;

    /// First body along the ray within maxDistance metres whose layer is in mask. Rays starting
    /// inside a box do not hit that box. A zero or non-finite direction logs and hits nothing.
    std::optional<RayHit> RayCast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                  std::uint32_t mask = 0xFFFFFFFF, bool hitTriggers = false) const;

    /// Work that belongs to every step (the cars' engines and suspension rays), run in the order
    /// added. A participant must be removed before it dies; adding one twice runs it twice. Neither
    /// call may come from inside a participant's BeforeStep.
    void AddParticipant(StepParticipant& participant);
    void RemoveParticipant(StepParticipant& participant);

    /// Wall-clock seconds spent in the world's steps since the last reset, the participants' work
    /// included, for timing summaries only: nothing in the simulation depends on it.
    double SecondsInStep() const;
    void ResetStepTimer();

    /// For the physics layer's own code that drives Bullet directly (WheelRig).
    Impl& Internals();

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace wf
