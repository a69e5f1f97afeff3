#include "platform/physics/PhysicsWorldImpl.h"

#include <chrono>

#include "platform/core/Log.h"

namespace wf {

namespace {

constexpr float kGravity = -9.81f;

// Trigger bodies never pair in the broadphase: their overlaps are tested exactly after each step.
class LayerPairFilter final : public btOverlapFilterCallback {
  public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* a =
            PhysicsWorld::Impl::BodyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const auto* b =
            PhysicsWorld::Impl::BodyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        return a && b && !a->trigger && !b->trigger && PhysicsWorld::Impl::Meet(*a, *b);
    }
};

}  // namespace

PhysicsWorld::Impl::Impl()
    : pairFilter_(std::make_unique<LayerPairFilter>()),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), configuration_.get())) {
    world_->setGravity(btVector3(0.0f, kGravity, 0.0f));
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(pairFilter_.get());
}

PhysicsWorld::Impl::~Impl() {
    // Bullet's world does not own its bodies but still walks them when it is destroyed.
    for (const auto& body : bodies_) {
        if (body) world_->removeRigidBody(body->rigid.get());
    }
}

const PhysicsWorld::Impl::Body* PhysicsWorld::Impl::BodyOf(const btCollisionObject* object) {
    return object ? static_cast<const Body*>(object->getUserPointer()) : nullptr;
}

bool PhysicsWorld::Impl::Meet(const Body& x, const Body& y) {
    return (x.layer & y.mask) != 0 && (y.layer & x.mask) != 0;
}

PhysicsWorld::Impl::Body* PhysicsWorld::Impl::Find(BodyId id, std::string_view operation) const {
    Body* body = Lookup(id);
    if (!body) {
        Log::Line("PhysicsWorld::" + std::string(operation) + ": no body " + std::to_string(id));
    }
    return body;
}

PhysicsWorld::Impl::Body* PhysicsWorld::Impl::FindDynamic(BodyId id,
                                                          std::string_view operation) const {
    Body* body = Find(id, operation);
    if (body && !body->Dynamic()) {
        Log::Line("PhysicsWorld::" + std::string(operation) + ": body " + std::to_string(id) +
                  " is not dynamic; ignored");
        return nullptr;
    }
    return body;
}

void PhysicsWorld::Impl::Step(float dt) {
    RememberBeforeStep(dt);
    const auto start = std::chrono::steady_clock::now();
    // Before Bullet's step begins, so that the participants' pushes and sets meet gravity and the
    // kinematic bodies' moves in the same step, whichever body they woke.
    for (StepParticipant* participant : participants) participant->BeforeStep(dt);
    world_->stepSimulation(dt, 0);
    secondsInStep +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    CollectContacts();
    CollectTriggerEntries();
}

}  // namespace wf
