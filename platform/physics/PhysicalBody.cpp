/*
 * Lets a scene object drive a simulated body without holding the physics world: calls look up the
 * scene's physics and forward to its world under this component's id. Showing the component queues
 * it with PhysicsScene, which builds the body at its next step and fills in id_; hiding it takes
 * the body out again.
 */
#include "platform/physics/PhysicalBody.h"

#include "platform/physics/PhysicsScene.h"

namespace wf {

// Null without scene physics and while id_ is 0, so getters then give zero and setters do nothing:
// a velocity set before the body is built is dropped, not stored.
PhysicsWorld* PhysicalBody::World() const {
    PhysicsScene* physics = PhysicsScene::Of(GetScene());
    return physics && id_ != 0 ? &physics->World() : nullptr;
}

Vec3 PhysicalBody::Velocity() const {
    PhysicsWorld* w = World();
    return w ? w->LinearVelocity(id_) : Vec3{0.0f};
}

Vec3 PhysicalBody::VelocityBeforeStep() const {
    PhysicsWorld* w = World();
    return w ? w->VelocityBeforeStep(id_) : Vec3{0.0f};
}

void PhysicalBody::SetVelocity(const Vec3& velocity) {
    if (PhysicsWorld* w = World()) w->SetLinearVelocity(id_, velocity);
}

Vec3 PhysicalBody::AngularVelocity() const {
    PhysicsWorld* w = World();
    return w ? w->AngularVelocity(id_) : Vec3{0.0f};
}

void PhysicalBody::AddForce(const Vec3& force) {
    if (PhysicsWorld* w = World()) w->AddForce(id_, force);
}

void PhysicalBody::AddForceAtPoint(const Vec3& force, const Vec3& worldPoint) {
    if (PhysicsWorld* w = World()) w->AddForceAtPoint(id_, force, worldPoint);
}

void PhysicalBody::AddImpulse(const Vec3& impulse) {
    if (PhysicsWorld* w = World()) w->AddImpulse(id_, impulse);
}

void PhysicalBody::OnShown() {
    if (PhysicsScene* physics = PhysicsScene::Of(GetScene())) physics->Want(*this);
}

void PhysicalBody::OnHidden() {
    if (PhysicsScene* physics = PhysicsScene::Of(GetScene())) physics->Drop(*this);
}

// BuildBody reads these fields when it makes the body, so changing one afterwards does not itself
// alter that body.
void PhysicalBody::Describe(ComponentInfoBuilder<PhysicalBody>& d) {
    d.Name("PhysicalBody");
    d.Field("mass", &PhysicalBody::mass);
    d.Field("isKinematic", &PhysicalBody::isKinematic);
    d.Field("friction", &PhysicalBody::friction);
    d.Field("restitution", &PhysicalBody::restitution);
    d.Field("linearDamping", &PhysicalBody::linearDamping);
    d.Field("angularDamping", &PhysicalBody::angularDamping);
    d.Field("freezeRotationX", &PhysicalBody::freezeRotationX);
    d.Field("freezeRotationY", &PhysicalBody::freezeRotationY);
    d.Field("freezeRotationZ", &PhysicalBody::freezeRotationZ);
}

}  // namespace wf
