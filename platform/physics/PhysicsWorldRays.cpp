// Ray casts that meet the bodies where the last step left them.

#include "platform/physics/PhysicsWorldImpl.h"

namespace wf {

namespace {

/// A segment, for asking many times which spheres it passes through.
class Segment {
  public:
    Segment(const btVector3& from, const btVector3& to)
        : from_(from),
          along_(to - from),
          lengthSquared_(along_.length2()),
          low_(from),
          high_(from) {
        low_.setMin(to);
        high_.setMax(to);
    }

    /// Whether it comes within `radius` of `centre`. Most spheres lie clear of the segment's
    /// bounds, which a few comparisons tell.
    bool Meets(const btVector3& centre, btScalar radius) const {
        for (int axis = 0; axis < 3; ++axis) {
            if (centre[axis] + radius < low_[axis] || centre[axis] - radius > high_[axis])
                return false;
        }
        const btScalar t =
            lengthSquared_ > 0
                ? btClamped((centre - from_).dot(along_) / lengthSquared_, btScalar(0), btScalar(1))
                : btScalar(0);
        return (from_ + along_ * t - centre).length2() <= radius * radius;
    }

  private:
    btVector3 from_;
    btVector3 along_;
    btScalar lengthSquared_;
    btVector3 low_;
    btVector3 high_;
};

}  // namespace

bool PhysicsWorld::Impl::MovesInStep(const btCollisionObject& object) {
    return object.isActive() && !object.isStaticOrKinematicObject();
}

class PhysicsWorld::Impl::RayCollector final : public btCollisionWorld::ClosestRayResultCallback {
  public:
    RayCollector(const btVector3& from, const btVector3& to, std::uint32_t mask, bool hitTriggers)
        : ClosestRayResultCallback(from, to), mask_(mask), hitTriggers_(hitTriggers) {}

    bool Accepts(const Body& body) const {
        return (body.layer & mask_) != 0 && (hitTriggers_ || !body.trigger);
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* body = BodyOf(object);
        return body && Accepts(*body) && !(skipMoving && MovesInStep(*object));
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        // Bullet reports only hits closer than the best so far, naming the compound child here.
        box = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    int box = -1;
    /// While set, bodies that the last step may have moved are left to PhysicsWorld::Impl.
    bool skipMoving = true;

  private:
    std::uint32_t mask_;
    bool hitTriggers_;
};

std::optional<RayHit> PhysicsWorld::Impl::RayCast(const Vec3& origin, const Vec3& direction,
                                                  float maxDistance, std::uint32_t mask,
                                                  bool hitTriggers) const {
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + glm::normalize(direction) * maxDistance);
    RayCollector collector(from, to, mask, hitTriggers);
    world_->rayTest(from, to, collector);
    CastAtMovingBodies(from, to, collector);
    const Body* body = collector.hasHit() ? BodyOf(collector.m_collisionObject) : nullptr;
    if (!body) return std::nullopt;
    return RayHit{body->id, body->Collider(collector.box), ToWf(collector.m_hitPointWorld),
                  glm::normalize(ToWf(collector.m_hitNormalWorld)),
                  collector.m_closestHitFraction * maxDistance};
}

// Bullet's bounds date from before the solver moved the bodies, and only its next step brings
// them up to date. Rather than refresh every moving body's bounds for a ray or two, a ray meets
// the bodies a step moves where they are now, ruled out by their reach before any shape test.
void PhysicsWorld::Impl::CastAtMovingBodies(const btVector3& from, const btVector3& to,
                                            RayCollector& collector) const {
    collector.skipMoving = false;
    const btTransform fromPose(btMatrix3x3::getIdentity(), from);
    const btTransform toPose(btMatrix3x3::getIdentity(), to);
    const Segment ray(from, to);
    for (const Body* body : moving_) {
        const btRigidBody& rigid = *body->rigid;
        const btTransform& pose = rigid.getWorldTransform();
        if (!ray.Meets(pose.getOrigin(), body->reach)) continue;
        if (!MovesInStep(rigid) || !collector.Accepts(*body)) continue;
        btCollisionWorld::rayTestSingle(fromPose, toPose, body->rigid.get(), body->compound.get(),
                                        pose, collector);
    }
}

}  // namespace wf
