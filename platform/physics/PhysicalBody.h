#pragma once

#include <functional>

#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"

namespace wf {

class PhysicsWorld;

/// A physical body: moved by the physics world, built from the box colliders on its object and
/// below it. The body exists from the first physics step after the object is shown.
class PhysicalBody : public Component {
  public:
    float mass = 1.0f;  ///< kilograms; 0 makes it static
    bool isKinematic = false;
    float friction = 0.8f;
    float restitution = 0.1f;
    float linearDamping = 0.05f;  ///< fraction of velocity lost per second
    float angularDamping = 0.1f;  ///< fraction of spin lost per second
    bool freezeRotationX = false;
    bool freezeRotationY = false;
    bool freezeRotationZ = false;

    /// World velocity in m/s (zero before the body exists).
    Vec3 Velocity() const;
    /// m/s, as the last physics step began: how fast the body came into that step's contacts.
    Vec3 VelocityBeforeStep() const;
    void SetVelocity(const Vec3& velocity);
    Vec3 AngularVelocity() const;
    /// A force in newtons applied over the next physics step.
    void AddForce(const Vec3& force);
    void AddForceAtPoint(const Vec3& force, const Vec3& worldPoint);
    /// An instant change of momentum, newton-seconds.
    void AddImpulse(const Vec3& impulse);

    BodyId Id() const { return id_; }

    /// Lets another component build the body (a drivable car builds its own chassis). The factory
    /// returns the body it made; that component then owns and removes it.
    using Factory = std::function<BodyId(PhysicsWorld&)>;
    void SetFactory(Factory factory) { factory_ = std::move(factory); }
    const Factory& GetFactory() const { return factory_; }

    static void Describe(ComponentInfoBuilder<PhysicalBody>& d);

  protected:
    void OnShown() override;
    void OnHidden() override;

  private:
    friend class PhysicsScene;
    PhysicsWorld* World() const;
    BodyId id_ = 0;
    Factory factory_;
};

}  // namespace wf
