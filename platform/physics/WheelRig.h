#pragma once

#include <memory>

#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"

namespace wf {

/// How the springs of a WheelRig behave. Rates are per kilogram of the chassis.
struct SuspensionTuning {
    float stiffness = 0.0f;
    /// Damping while the spring compresses.
    float compression = 0.0f;
    /// Damping while the spring extends.
    float damping = 0.0f;
    /// Metres a spring may travel.
    float maxTravel = 0.0f;
    /// Tyre grip: the largest tyre force is this times the wheel's load.
    float frictionSlip = 0.0f;
    /// Newtons: the most one spring pushes, however hard the landing.
    float maxSpringForce = 0.0f;
};

/// Where a wheel hangs from the chassis, relative to its centre of mass. Metres.
struct WheelMount {
    Vec3 position{};
    float restLength = 0.0f;
    float radius = 0.0f;
    /// Front wheels steer.
    bool steers = false;
    /// 0..1: how much of the tyre's side force rolls the body.
    float rollInfluence = 0.0f;
};

/// Wheels as suspension rays under a dynamic chassis body: each hangs straight down (-y of the
/// chassis), rolls along +z and spins about -x. While the rig holds the chassis it stays awake and
/// the world refuses to destroy it. Rays see neither the chassis nor triggers and respect its layer
/// and mask. The world must outlive the rig.
class WheelRig {
  public:
    /// A chassis that is not a dynamic body of `world` (logged) gives a rig with no wheels that
    /// ignores every call.
    WheelRig(PhysicsWorld& world, BodyId chassis, const SuspensionTuning& tuning);
    ~WheelRig();
    WheelRig(const WheelRig&) = delete;
    WheelRig& operator=(const WheelRig&) = delete;

    bool Usable() const;
    void AddWheel(const WheelMount& mount);
    int WheelCount() const;

    // Wheel indices count from 0 in the order the wheels were added; a bad one is ignored.

    /// Radians, positive to the right.
    void SetSteering(int wheel, float radians);
    /// Newtons along the wheel's rolling direction.
    void SetEngineForce(int wheel, float newtons);
    /// The largest impulse (newton-seconds) per step that may stop the wheel's rolling.
    void SetBrake(int wheel, float impulse);

    /// The wheel's tyre grip from now on, as SuspensionTuning::frictionSlip; negative or
    /// non-finite values are ignored.
    void SetGrip(int wheel, float frictionSlip);
    /// 0 while the tyre held its grip in the last Update, towards 1 the more it slid.
    float Slip(int wheel) const;

    /// Casts the rays and pushes the springs and tyres into the chassis: once before every step,
    /// with that step's dt in seconds.
    void Update(float dt);
    /// Springs back at rest length, for a chassis just put somewhere new.
    void ResetSuspension();

    /// Whether the wheel's ray found ground in the last Update.
    bool Touching(int wheel) const;
    /// World pose of the wheel, steering and spin included; the chassis pose for a bad index.
    Pose WheelPose(int wheel) const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace wf
