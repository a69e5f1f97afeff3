/*
 * Drives a Bullet raycast vehicle on top of a chassis body that the physics world already owns.
 * The constructor looks the body up, marks it held, keeps it awake and builds the ray caster and
 * the vehicle; if the lookup fails the vehicle stays null, and the methods check for that before
 * they touch it. Steering, engine force, brake and grip are stored per wheel and take effect when
 * Update casts the rays and applies the impulses. Wheels must be added before their indices mean
 * anything.
 */
#include "platform/physics/WheelRig.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace wf {

namespace {

// Suspension rays see neither the car's own chassis nor triggers, and respect layer and mask.
class ChassisRaycaster final : public btVehicleRaycaster {
  public:
    ChassisRaycaster(btDiscreteDynamicsWorld& world, const PhysicsWorld::Impl::Body& chassis)
        : world_(world), chassis_(chassis) {}

    // A null return tells Bullet that the wheel hangs in the air. Otherwise the fraction runs from
    // 0 at `from` to 1 at `to`, and Bullet turns it into the spring's present length.
    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        Collector collector(from, to, chassis_);
        world_.rayTest(from, to, collector);
        if (!collector.hasHit()) return nullptr;
        result.m_hitPointInWorld = collector.m_hitPointWorld;
        result.m_hitNormalInWorld = collector.m_hitNormalWorld.normalized();
        result.m_distFraction = collector.m_closestHitFraction;
        // Bullet only asks whether something was hit; it never writes through this pointer.
        return const_cast<btCollisionObject*>(collector.m_collisionObject);
    }

  private:
    class Collector final : public btCollisionWorld::ClosestRayResultCallback {
      public:
        Collector(const btVector3& from, const btVector3& to,
                  const PhysicsWorld::Impl::Body& chassis)
            : ClosestRayResultCallback(from, to), chassis_(chassis) {}

        // Runs before any shape test, so refused bodies cost little and cannot hide the ground
        // behind them. The chassis has to be refused because the rays start at its own wheel
        // mounts.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* body = PhysicsWorld::Impl::BodyOf(
                static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return body && body != &chassis_ && !body->trigger &&
                   PhysicsWorld::Impl::Meet(chassis_, *body);
        }

      private:
        const PhysicsWorld::Impl::Body& chassis_;
    };

    btDiscreteDynamicsWorld& world_;
    const PhysicsWorld::Impl::Body& chassis_;
};

btRaycastVehicle::btVehicleTuning BulletTuning(const SuspensionTuning& tuning) {
    btRaycastVehicle::btVehicleTuning bullet;
    bullet.m_suspensionStiffness = tuning.stiffness;
    bullet.m_suspensionCompression = tuning.compression;
    bullet.m_suspensionDamping = tuning.damping;
    // Bullet wants this one in centimetres: a travel of 0.3 m becomes 30.
    bullet.m_maxSuspensionTravelCm = tuning.maxTravel * 100.0f;
    bullet.m_frictionSlip = tuning.frictionSlip;
    bullet.m_maxSuspensionForce = tuning.maxSpringForce;
    return bullet;
}

}  // namespace

struct WheelRig::State {
    State(PhysicsWorld& w, const SuspensionTuning& t) : world(w), tuning(BulletTuning(t)) {}

    // Bullet checks a wheel index only by assertion, so indices are tested here before they reach
    // it.
    bool Has(int wheel) const { return vehicle && wheel >= 0 && wheel < vehicle->getNumWheels(); }

    PhysicsWorld& world;
    btRaycastVehicle::btVehicleTuning tuning;
    BodyId chassis = 0;
    // The vehicle keeps a plain pointer to the ray caster. Members are destroyed in reverse order,
    // so the caster has to be declared before the vehicle to outlive it.
    std::unique_ptr<ChassisRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
};

WheelRig::WheelRig(PhysicsWorld& world, BodyId chassis, const SuspensionTuning& tuning)
    : state_(std::make_unique<State>(world, tuning)) {
    PhysicsWorld::Impl& impl = world.Internals();
    PhysicsWorld::Impl::Body* body = impl.FindDynamic(chassis, "WheelRig");
    if (!body) return;
    state_->chassis = chassis;
    impl.SetHeld(chassis, true);
    // A parked car must still feel its springs and wake for its controls.
    body->rigid->setActivationState(DISABLE_DEACTIVATION);
    state_->raycaster = std::make_unique<ChassisRaycaster>(impl.World(), *body);
    state_->vehicle = std::make_unique<btRaycastVehicle>(state_->tuning, body->rigid.get(),
                                                         state_->raycaster.get());
    // Axis numbers for right, up and forward: x, y and z. They have to agree with the wheel
    // directions given in AddWheel.
    state_->vehicle->setCoordinateSystem(0, 1, 2);
}

WheelRig::~WheelRig() {
    // The vehicle exists only if the constructor took the hold, so a rig that failed to find its
    // chassis does not release a hold it never had.
    if (state_->vehicle) state_->world.Internals().SetHeld(state_->chassis, false);
}

bool WheelRig::Usable() const {
    return state_->vehicle != nullptr;
}

void WheelRig::AddWheel(const WheelMount& mount) {
    if (!state_->vehicle) return;
    // Down and axle directions are in chassis space. The tuning carries no roll influence of its
    // own choosing per wheel, so that is set on the returned wheel, whose reference lasts only
    // until another wheel is added.
    btWheelInfo& wheel =
        state_->vehicle->addWheel(ToBt(mount.position), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                  mount.restLength, mount.radius, state_->tuning, mount.steers);
    wheel.m_rollInfluence = mount.rollInfluence;
}

int WheelRig::WheelCount() const {
    return state_->vehicle ? state_->vehicle->getNumWheels() : 0;
}

void WheelRig::SetSteering(int wheel, float radians) {
    if (state_->Has(wheel)) state_->vehicle->setSteeringValue(radians, wheel);
}

void WheelRig::SetEngineForce(int wheel, float newtons) {
    // Bullet keeps the force until it is set again, so releasing the throttle means passing 0.
    if (state_->Has(wheel)) state_->vehicle->applyEngineForce(newtons, wheel);
}

void WheelRig::SetBrake(int wheel, float impulse) {
    if (state_->Has(wheel)) state_->vehicle->setBrake(impulse, wheel);
}

void WheelRig::SetGrip(int wheel, float frictionSlip) {
    // Overrides, for this wheel alone, the grip that AddWheel took from the shared tuning.
    if (state_->Has(wheel) && std::isfinite(frictionSlip) && frictionSlip >= 0.0f)
        state_->vehicle->getWheelInfo(wheel).m_frictionSlip = frictionSlip;
}

float WheelRig::Slip(int wheel) const {
    if (!state_->Has(wheel)) return 0.0f;
    // Bullet keeps the share of the wanted tyre impulse that the grip could give: 1 is no slip.
    const float kept = state_->vehicle->getWheelInfo(wheel).m_skidInfo;
    // A kept share of 0.7 gives a slip of 0.3.
    return std::clamp(1.0f - kept, 0.0f, 1.0f);
}

void WheelRig::Update(float dt) {
    if (state_->vehicle) state_->vehicle->updateVehicle(dt);
}

void WheelRig::ResetSuspension() {
    if (state_->vehicle) state_->vehicle->resetSuspension();
}

bool WheelRig::Touching(int wheel) const {
    return state_->Has(wheel) && state_->vehicle->getWheelInfo(wheel).m_raycastInfo.m_isInContact;
}

Pose WheelRig::WheelPose(int wheel) const {
    if (!state_->Has(wheel)) return state_->world.GetPose(state_->chassis);
    // The step moves the chassis after Update, so the wheel is placed again from where the chassis
    // is now. Passing false takes the body's own transform instead of the motion state's
    // interpolated one.
    state_->vehicle->updateWheelTransform(wheel, false);
    const btTransform& pose = state_->vehicle->getWheelInfo(wheel).m_worldTransform;
    return {ToWf(pose.getOrigin()), ToWf(pose.getRotation())};
}

}  // namespace wf
