/*
 * Guards the simulation kept in Impl, which runs on Bullet. Calls that change a body look up its
 * id, refuse non-finite numbers where they take any, and wake the body so that the change takes
 * effect; queries on an unknown id return zeros or an identity pose instead of failing. Step
 * advances the simulation, after which Contacts and TriggerEntries can be read.
 */
#include "platform/physics/PhysicsWorld.h"

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace wf {

namespace {

// Non-finite numbers would spread through the whole simulation, so they stop at the door.
bool Accept(bool ok, std::string_view operation, BodyId id) {
    // Passes ok through so that it can end a condition. Callers test the body first, so a bad
    // value for an unknown id is not logged here.
    if (!ok) {
        Log::Line("PhysicsWorld::" + std::string(operation) + ": non-finite value for body " +
                  std::to_string(id) + "; ignored");
    }
    return ok;
}

}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    return impl_->Create(desc);
}

void PhysicsWorld::DestroyBody(BodyId id) {
    impl_->Destroy(id);
}

bool PhysicsWorld::Exists(BodyId id) const {
    return impl_->Lookup(id) != nullptr;
}

std::size_t PhysicsWorld::BodyCount() const {
    return impl_->BodyCount();
}

// 0 can mean an unknown id or a body that was created with no user data.
std::uint64_t PhysicsWorld::UserData(BodyId id) const {
    const Impl::Body* body = impl_->Find(id, "UserData");
    return body ? body->userData : 0;
}

void PhysicsWorld::AddBox(BodyId id, const BoxShape& box) {
    if (Impl::Body* body = impl_->Find(id, "AddBox")) impl_->AddBox(*body, box);
}

void PhysicsWorld::SetPose(BodyId id, const Vec3& position, const Quat& rotation) {
    Impl::Body* body = impl_->Find(id, "SetPose");
    if (!body || !Accept(Finite(position) && UsableRotation(rotation), "SetPose", id)) return;
    const btTransform pose = ToBt(position, rotation);
    body->rigid->setWorldTransform(pose);
    // A kinematic body keeps its previous pose there, which is how its velocity is derived.
    if (!body->kinematic) body->rigid->setInterpolationWorldTransform(pose);
    // The forced form is needed because Bullet's plain activate() does nothing for static and
    // kinematic bodies.
    body->rigid->activate(true);
    // Refreshes the broadphase bounds at once, so a query made before the next step does not use
    // the old ones.
    impl_->World().updateSingleAabb(body->rigid.get());
    if (body->Scenery()) impl_->SceneryChanged();
}

Pose PhysicsWorld::GetPose(BodyId id) const {
    const Impl::Body* body = impl_->Find(id, "GetPose");
    if (!body) return {};
    const btTransform& pose = body->rigid->getWorldTransform();
    // Bullet stores the rotation as a matrix, so the quaternion may come back with the opposite
    // sign to the one set. Compare rotations, not components.
    return {ToWf(pose.getOrigin()), ToWf(pose.getRotation())};
}

// Both tests are needed: a body that fell asleep during the step was awake before it and may have
// moved, while one woken by a hit is active now. An unknown id gives false.
bool PhysicsWorld::SleptThroughStep(BodyId id) const {
    const Impl::Body* body = impl_->Find(id, "SleptThroughStep");
    return body && !body->awakeBeforeStep && !body->rigid->isActive();
}

void PhysicsWorld::SetLinearVelocity(BodyId id, const Vec3& velocity) {
    Impl::Body* body = impl_->FindDynamic(id, "SetLinearVelocity");
    if (!body || !Accept(Finite(velocity), "SetLinearVelocity", id)) return;
    body->rigid->setLinearVelocity(ToBt(velocity));
    body->rigid->activate(true);
}

Vec3 PhysicsWorld::LinearVelocity(BodyId id) const {
    const Impl::Body* body = impl_->Find(id, "LinearVelocity");
    return body ? ToWf(body->rigid->getLinearVelocity()) : Vec3{};
}

Vec3 PhysicsWorld::VelocityBeforeStep(BodyId id) const {
    const Impl::Body* body = impl_->Find(id, "VelocityBeforeStep");
    return body ? ToWf(body->velocityBeforeStep) : Vec3{};
}

void PhysicsWorld::SetAngularVelocity(BodyId id, const Vec3& velocity) {
    Impl::Body* body = impl_->FindDynamic(id, "SetAngularVelocity");
    if (!body || !Accept(Finite(velocity), "SetAngularVelocity", id)) return;
    body->rigid->setAngularVelocity(ToBt(velocity));
    body->rigid->activate(true);
}

Vec3 PhysicsWorld::AngularVelocity(BodyId id) const {
    const Impl::Body* body = impl_->Find(id, "AngularVelocity");
    return body ? ToWf(body->rigid->getAngularVelocity()) : Vec3{};
}

// Forces add up until the next step uses them. A body that is not dynamic is left alone, neither
// pushed nor woken.
void PhysicsWorld::AddForce(BodyId id, const Vec3& force) {
    Impl::Body* body = impl_->Find(id, "AddForce");
    if (!body || !body->Dynamic() || !Accept(Finite(force), "AddForce", id)) return;
    body->rigid->applyCentralForce(ToBt(force));
    body->rigid->activate(true);
}

void PhysicsWorld::AddForceAtPoint(BodyId id, const Vec3& force, const Vec3& worldPoint) {
    Impl::Body* body = impl_->Find(id, "AddForceAtPoint");
    if (!body || !body->Dynamic() ||
        !Accept(Finite(force) && Finite(worldPoint), "AddForceAtPoint", id))
        return;
    // Bullet wants the lever arm from the centre of mass, not a world point. A force of (0,10,0)
    // applied 2 m along x from the centre gives a torque of (0,0,20).
    body->rigid->applyForce(ToBt(force), ToBt(worldPoint) - body->rigid->getCenterOfMassPosition());
    body->rigid->activate(true);
}

void PhysicsWorld::AddImpulse(BodyId id, const Vec3& impulse) {
    Impl::Body* body = impl_->Find(id, "AddImpulse");
    if (!body || !body->Dynamic() || !Accept(Finite(impulse), "AddImpulse", id)) return;
    // Changes the velocity at once by impulse over mass: 10 newton-seconds on 5 kg adds 2 m/s.
    body->rigid->applyCentralImpulse(ToBt(impulse));
    body->rigid->activate(true);
}

void PhysicsWorld::SetRotationFrozen(BodyId id, bool x, bool y, bool z) {
    Impl::Body* body = impl_->FindDynamic(id, "SetRotationFrozen");
    if (!body) return;
    // A factor of 0 cancels torque about that world axis, so freezing x and z leaves (0,1,0),
    // turning about y only. Spin the body already has is not cleared here.
    body->rigid->setAngularFactor(btVector3(x ? 0.0f : 1.0f, y ? 0.0f : 1.0f, z ? 0.0f : 1.0f));
    body->rigid->activate(true);
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    Impl::Body* body = impl_->FindDynamic(id, "SetMass");
    if (!body) return;
    // Zero is refused because it stands for a static body, and this call does not change a body's
    // kind.
    if (!std::isfinite(mass) || mass <= 0.0f) {
        Log::Line("PhysicsWorld::SetMass: mass must be finite and > 0 for body " +
                  std::to_string(id) + "; ignored");
        return;
    }
    impl_->SetMass(*body, mass);
}

void PhysicsWorld::Step(float dt) {
    // The finite test also catches NaN, which would pass the comparison with 0.
    if (!std::isfinite(dt) || dt <= 0.0f) {
        Log::Line("PhysicsWorld::Step: dt must be finite and > 0, got " + std::to_string(dt) +
                  "; not stepped");
        return;
    }
    impl_->Step(dt);
}

// Hands out the list itself, not a copy, so do not step the world while looping over it.
const std::vector<ContactEvent>& PhysicsWorld::Contacts() const {
    return impl_->contacts;
}

const std::vector<TriggerEntry>& PhysicsWorld::TriggerEntries() const {
    return impl_->triggerEntries;
}

std::optional<RayHit> PhysicsWorld::RayCast(const Vec3& origin, const Vec3& direction,
                                            float maxDistance, std::uint32_t mask,
                                            bool hitTriggers) const {
    // The direction need not be unit length, only long enough to give a heading. Bad input returns
    // nothing, just as a miss does, but is logged.
    const bool usable = Finite(origin) && Finite(direction) && glm::length(direction) > 1e-6f &&
                        std::isfinite(maxDistance) && maxDistance > 0.0f;
    if (!usable) {
        Log::Line(
            "PhysicsWorld::RayCast: needs a finite origin, a non-zero direction and a distance > "
            "0");
        return std::nullopt;
    }
    return impl_->RayCast(origin, direction, maxDistance, mask, hitTriggers);
}

void PhysicsWorld::AddParticipant(StepParticipant& participant) {
    // Stores a bare pointer without checking for repeats, so the participant must be removed
    // before it dies. RemoveParticipant erases every match.
    impl_->participants.push_back(&participant);
}

void PhysicsWorld::RemoveParticipant(StepParticipant& participant) {
    std::erase(impl_->participants, &participant);
}

double PhysicsWorld::SecondsInStep() const {
    return impl_->secondsInStep;
}

// Also restarts the figure that PhysicsScene::SecondsInWorldStep reports, since both read this
// counter.
void PhysicsWorld::ResetStepTimer() {
    impl_->secondsInStep = 0.0;
}

// Work done through this reference bypasses the checks above, and the reference lasts only as long
// as the world.
PhysicsWorld::Impl& PhysicsWorld::Internals() {
    return *impl_;
}

}  // namespace wf
