#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <limits>

#include "platform/core/Log.h"

namespace wf {

namespace {

constexpr float kGravity = -9.81f;
// Bullet's usual collision margin; thin boxes get less so the margin never eats their thickness.
constexpr float kMaxMargin = 0.04f;
// A point this close counts as touching even before the solver has pushed on it.
constexpr float kTouchDistance = 0.01f;

std::optional<std::string> BoxProblem(const BoxShape& box) {
    const Vec3& h = box.halfExtents;
    if (!Finite(h) || h.x <= 0.0f || h.y <= 0.0f || h.z <= 0.0f) {
        return "box half extents must be finite and > 0";
    }
    if (!Finite(box.localPosition) || !UsableRotation(box.localRotation)) {
        return "box placement is not finite";
    }
    return std::nullopt;
}

bool InRange(float value, float low, float high) {
    return value >= low && value <= high;
}

std::optional<std::string> DescProblem(const BodyDesc& desc) {
    if (desc.boxes.empty()) return "a body needs at least one box";
    for (const BoxShape& box : desc.boxes) {
        if (auto problem = BoxProblem(box)) return problem;
    }
    if (!std::has_single_bit(desc.layer)) return "layer must be exactly one bit";
    if (!std::isfinite(desc.mass) || desc.mass < 0.0f) return "mass must be finite and >= 0";
    if (!Finite(desc.position) || !UsableRotation(desc.rotation)) return "pose is not finite";
    const float big = std::numeric_limits<float>::max();
    if (!InRange(desc.friction, 0.0f, big) || !InRange(desc.restitution, 0.0f, big)) {
        return "friction and restitution must be finite and >= 0";
    }
    if (!InRange(desc.linearDamping, 0.0f, 1.0f) || !InRange(desc.angularDamping, 0.0f, 1.0f)) {
        return "damping must be within 0..1";
    }
    return std::nullopt;
}

// The boxes share the mass by volume. Bullet keeps only a diagonal inertia, so the body's axes
// are taken as its principal axes; off-diagonal terms are dropped.
btVector3 BoxesInertia(const std::vector<BoxShape>& boxes, float mass) {
    float volume = 0.0f;
    for (const BoxShape& box : boxes)
        volume += 8.0f * box.halfExtents.x * box.halfExtents.y * box.halfExtents.z;
    glm::mat3 tensor(0.0f);
    for (const BoxShape& box : boxes) {
        const Vec3 h = box.halfExtents;
        const float share =
            volume > 0.0f ? 8.0f * h.x * h.y * h.z / volume : 1.0f / float(boxes.size());
        const float m = mass * share;
        const Vec3 sq = h * h;
        glm::mat3 own(0.0f);
        own[0][0] = m / 3.0f * (sq.y + sq.z);
        own[1][1] = m / 3.0f * (sq.x + sq.z);
        own[2][2] = m / 3.0f * (sq.x + sq.y);
        const glm::mat3 turn = glm::mat3_cast(glm::normalize(box.localRotation));
        const Vec3 d = box.localPosition;
        tensor += turn * own * glm::transpose(turn) +
                  m * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
    }
    return {tensor[0][0], tensor[1][1], tensor[2][2]};
}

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

class AabbCollector final : public btBroadphaseAabbCallback {
  public:
    explicit AabbCollector(std::vector<const btCollisionObject*>& found) : found_(found) {}
    bool process(const btBroadphaseProxy* proxy) override {
        found_.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }

  private:
    std::vector<const btCollisionObject*>& found_;
};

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

bool Touching(const btManifoldPoint& point) {
    return point.getDistance() <= kTouchDistance || point.getAppliedImpulse() > 0.0f;
}

/// `deepest` is the smallest distance of the points added so far; the deepest names the colliders.
void AddPoint(ContactEvent& event, float& deepest, const btManifoldPoint& point,
              const PhysicsWorld::Impl::Body& body0, const PhysicsWorld::Impl::Body& body1,
              bool swapped) {
    const Vec3 normal = ToWf(point.m_normalWorldOnB) * (swapped ? -1.0f : 1.0f);
    const Vec3 middle = ToWf((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
    event.points.push_back({middle, normal});
    if (point.getDistance() < deepest) {
        deepest = point.getDistance();
        const std::uint64_t collider0 = body0.Collider(point.m_index0);
        const std::uint64_t collider1 = body1.Collider(point.m_index1);
        event.colliderA = swapped ? collider1 : collider0;
        event.colliderB = swapped ? collider0 : collider1;
    }
}

}  // namespace

void PhysicsWorld::Impl::Body::WorldBoxes(std::vector<OrientedBox>& placed,
                                          float inflatedBy) const {
    const btTransform& pose = rigid->getWorldTransform();
    const Pose bodyPose{ToWf(pose.getOrigin()), ToWf(pose.getRotation())};
    placed.clear();
    for (const BoxShape& box : boxes)
        placed.push_back(OrientedBox(bodyPose, box).Inflated(inflatedBy));
}

std::uint64_t PhysicsWorld::Impl::Body::Collider(int childIndex) const {
    if (childIndex >= 0 && std::size_t(childIndex) < boxes.size())
        return boxes[std::size_t(childIndex)].userData;
    return 0;
}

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

void PhysicsWorld::Impl::SetHeld(BodyId id, bool held) {
    if (Body* body = Find(id, "SetHeld")) body->heldByCar = held;
}

BodyId PhysicsWorld::Impl::Create(const BodyDesc& desc) {
    if (const auto problem = DescProblem(desc)) {
        Log::Line("PhysicsWorld::CreateBody: " + *problem + "; no body made");
        return 0;
    }
    auto body = std::make_unique<Body>();
    body->id = nextId_++;
    body->kinematic = desc.kinematic;
    body->trigger = desc.trigger;
    body->mass = (desc.kinematic || desc.trigger) ? 0.0f : desc.mass;
    body->layer = desc.layer;
    body->mask = desc.mask;
    body->userData = desc.userData;
    body->compound = std::make_unique<btCompoundShape>();
    for (const BoxShape& box : desc.boxes) AttachBox(*body, box);

    const btVector3 inertia =
        body->Dynamic() ? BoxesInertia(body->boxes, body->mass) : btVector3(0, 0, 0);
    btRigidBody::btRigidBodyConstructionInfo info(body->mass, nullptr, body->compound.get(),
                                                  inertia);
    info.m_startWorldTransform = ToBt(desc.position, desc.rotation);
    info.m_friction = desc.friction;
    info.m_restitution = desc.restitution;
    info.m_linearDamping = desc.linearDamping;
    info.m_angularDamping = desc.angularDamping;
    body->rigid = std::make_unique<btRigidBody>(info);
    body->rigid->setUserPointer(body.get());
    int flags = body->rigid->getCollisionFlags();
    if (body->kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (body->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body->rigid->setCollisionFlags(flags);
    world_->addRigidBody(body->rigid.get(), static_cast<int>(desc.layer),
                         static_cast<int>(desc.mask));
    // Bullet parks mass-0 bodies asleep, and a sleeping kinematic body never reports its motion.
    if (body->kinematic) body->rigid->setActivationState(DISABLE_DEACTIVATION);

    const BodyId id = body->id;
    if (body->Dynamic() || body->kinematic) moving_.push_back(body.get());
    if (body->trigger) triggers_.push_back(body.get());
    if (body->Scenery()) SceneryChanged();
    if (bodies_.size() <= id) bodies_.resize(std::size_t(id) + 1);
    bodies_[id] = std::move(body);
    ++bodyCount_;
    return id;
}

void PhysicsWorld::Impl::Destroy(BodyId id) {
    Body* body = Find(id, "DestroyBody");
    if (!body) return;
    if (body->heldByCar) {
        Log::Line("PhysicsWorld::DestroyBody: body " + std::to_string(id) +
                  " is a car's chassis; destroy the car");
        return;
    }
    world_->removeRigidBody(body->rigid.get());
    std::erase(moving_, body);
    std::erase(triggers_, body);
    if (body->Scenery()) SceneryChanged();
    sceneryNear_.erase(id);
    bodies_[id].reset();
    --bodyCount_;
    std::erase_if(touchingBefore_,
                  [id](PairKey key) { return LowerOf(key) == id || HigherOf(key) == id; });
    std::erase_if(overlappingBefore_, [id](const Overlap& overlap) {
        return std::get<0>(overlap.key) == id || std::get<1>(overlap.key) == id;
    });
}

void PhysicsWorld::Impl::AttachBox(Body& body, const BoxShape& box) {
    const Vec3& h = box.halfExtents;
    auto shape = std::make_unique<btBoxShape>(ToBt(h));
    shape->setMargin(std::min(kMaxMargin, 0.25f * std::min({h.x, h.y, h.z})));
    body.compound->addChildShape(ToBt(box.localPosition, box.localRotation), shape.get());
    body.shapes.push_back(std::move(shape));
    body.boxes.push_back(box);
    btVector3 low;
    btVector3 high;
    body.compound->getAabb(btTransform::getIdentity(), low, high);
    // The farthest corner of the box round all of them takes the farther side on each axis.
    btVector3 farthest = low.absolute();
    farthest.setMax(high.absolute());
    body.reach = farthest.length();
}

void PhysicsWorld::Impl::AddBox(Body& body, const BoxShape& box) {
    if (const auto problem = BoxProblem(box)) {
        Log::Line("PhysicsWorld::AddBox: " + *problem + "; body " + std::to_string(body.id) +
                  " unchanged");
        return;
    }
    AttachBox(body, box);
    RefreshInertia(body);
    world_->updateSingleAabb(body.rigid.get());
    if (body.Scenery()) SceneryChanged();
    body.rigid->activate(true);
}

void PhysicsWorld::Impl::SetMass(Body& body, float mass) {
    body.mass = mass;
    RefreshInertia(body);
    body.rigid->activate(true);
}

void PhysicsWorld::Impl::RefreshInertia(Body& body) {
    if (!body.Dynamic()) return;
    body.rigid->setMassProps(body.mass, BoxesInertia(body.boxes, body.mass));
    body.rigid->updateInertiaTensor();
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

void PhysicsWorld::Impl::RememberBeforeStep(float dt) {
    // A static body's velocity stays the zero it was made with.
    for (Body* body : moving_) {
        const btRigidBody& rigid = *body->rigid;
        body->awakeBeforeStep = rigid.isActive();
        // Bullet derives a kinematic body's velocity from its last move only inside the step.
        body->velocityBeforeStep = body->kinematic
                                       ? (rigid.getWorldTransform().getOrigin() -
                                          rigid.getInterpolationWorldTransform().getOrigin()) /
                                             dt
                                       : rigid.getLinearVelocity();
    }
}

bool PhysicsWorld::Impl::MovesInStep(const btCollisionObject& object) {
    return object.isActive() && !object.isStaticOrKinematicObject();
}

bool PhysicsWorld::Impl::Holds(const std::vector<PairKey>& keys, PairKey key) {
    if (keys.empty()) return false;
    const PairKey* last = keys.data();
    // Narrows to the last key not above `key`.
    for (std::size_t count = keys.size(); count > 1;) {
        const std::size_t half = count / 2;
        last = last[half] <= key ? last + half : last;
        count -= half;
    }
    return *last == key;
}

PhysicsWorld::Impl::BeganContact& PhysicsWorld::Impl::BeganFor(PairKey key) {
    // A handful of pairs begin in a step, so a search beats a tree.
    for (BeganContact& began : began_) {
        if (KeyOf(began.event.a, began.event.b) == key) return began;
    }
    BeganContact& began = began_.emplace_back();
    began.event.a = LowerOf(key);
    began.event.b = HigherOf(key);
    return began;
}

void PhysicsWorld::Impl::CollectContacts() {
    contacts.clear();
    began_.clear();
    std::vector<PairKey>& now = touchingNow_;
    now.clear();
    for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
        const btPersistentManifold& manifold = *dispatcher_->getManifoldByIndexInternal(i);
        const Body* body0 = BodyOf(manifold.getBody0());
        const Body* body1 = BodyOf(manifold.getBody1());
        if (!body0 || !body1) continue;
        const bool swapped = body1->id < body0->id;
        const PairKey key = swapped ? KeyOf(body1->id, body0->id) : KeyOf(body0->id, body1->id);
        const bool wasTouching = Holds(touchingBefore_, key);
        bool touching = false;
        for (int p = 0; p < manifold.getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold.getContactPoint(p);
            if (!Touching(point)) continue;
            touching = true;
            // A pair that goes on touching sends no points: one touching point says all.
            if (wasTouching) break;
            BeganContact& began = BeganFor(key);
            AddPoint(began.event, began.deepest, point, *body0, *body1, swapped);
        }
        if (touching) now.push_back(key);
    }
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    KeepNearPairs(now);
    // Contacts go out ordered by pair, as the world promises.
    std::sort(began_.begin(), began_.end(), [](const BeganContact& x, const BeganContact& y) {
        return KeyOf(x.event.a, x.event.b) < KeyOf(y.event.a, y.event.b);
    });
    for (BeganContact& contact : began_) {
        contact.event.relativeVelocity = ToWf(Lookup(contact.event.a)->velocityBeforeStep -
                                              Lookup(contact.event.b)->velocityBeforeStep);
        contacts.push_back(std::move(contact.event));
    }
    touchingBefore_.swap(now);
}

void PhysicsWorld::Impl::KeepNearPairs(std::vector<PairKey>& now) {
    const std::size_t found = now.size();
    // Both lists are sorted, so one walk finds the old pairs that Bullet no longer reports.
    std::size_t next = 0;
    for (const PairKey key : touchingBefore_) {
        while (next < found && now[next] < key) ++next;
        if (next < found && now[next] == key) continue;
        if (Near(*Lookup(LowerOf(key)), *Lookup(HigherOf(key)))) now.push_back(key);
    }
    // The list is short, and unlike a merge a sort takes no buffer from the heap.
    if (now.size() > found) std::sort(now.begin(), now.end());
}

bool PhysicsWorld::Impl::Near(const Body& first, const Body& second) {
    first.WorldBoxes(boxesOfOne_, 0.5f * kTouchDistance);
    second.WorldBoxes(boxesOfOther_, 0.5f * kTouchDistance);
    return std::any_of(boxesOfOne_.begin(), boxesOfOne_.end(), [&](const OrientedBox& box) {
        return std::any_of(boxesOfOther_.begin(), boxesOfOther_.end(),
                           [&](const OrientedBox& o) { return box.Overlaps(o); });
    });
}

void PhysicsWorld::Impl::CollectTriggerEntries() {
    triggerEntries.clear();
    overlappingNow_.clear();
    for (const Body* trigger : triggers_) FindOverlaps(*trigger);
    const auto byKey = [](const Overlap& x, const Overlap& y) { return x.key < y.key; };
    for (const Overlap& overlap : overlappingNow_) {
        if (std::binary_search(overlappingBefore_.begin(), overlappingBefore_.end(), overlap,
                               byKey))
            continue;
        const auto& [triggerId, otherId, otherBox] = overlap.key;
        triggerEntries.push_back({triggerId, otherId,
                                  Lookup(triggerId)->Collider(overlap.triggerBox),
                                  Lookup(otherId)->Collider(otherBox)});
    }
    overlappingBefore_.swap(overlappingNow_);
}

void PhysicsWorld::Impl::FindOverlaps(const Body& trigger) {
    // Triggers come in id order, their candidates too, and boxes by index: the list grows sorted.
    trigger.WorldBoxes(boxesOfOne_);
    const std::vector<OrientedBox>& zone = boxesOfOne_;
    FindCandidates(trigger);
    for (const Body* other : candidates_) {
        if (!other->Scenery()) other->WorldBoxes(boxesOfOther_);
        const std::vector<OrientedBox>& visitor =
            other->Scenery() ? SceneryBoxes(*other) : boxesOfOther_;
        for (int v = 0; v < int(visitor.size()); ++v) {
            for (int z = 0; z < int(zone.size()); ++z) {
                if (!zone[std::size_t(z)].Overlaps(visitor[std::size_t(v)])) continue;
                overlappingNow_.push_back({OverlapKey{trigger.id, other->id, v}, z});
                break;
            }
        }
    }
}

const std::vector<OrientedBox>& PhysicsWorld::Impl::SceneryBoxes(const Body& scenery) const {
    if (scenery.sceneryBoxesGeneration != sceneryGeneration_) {
        scenery.WorldBoxes(scenery.sceneryBoxes);
        scenery.sceneryBoxesGeneration = sceneryGeneration_;
    }
    return scenery.sceneryBoxes;
}

// Bullet's bounds of a body the last step moved date from before the step, so they come from the
// body's shape where it is now. Few bodies are anywhere near a trigger: the sphere its
// boxes could sweep turning about its origin rules most of them out before any box is placed.
bool PhysicsWorld::Impl::MeetsBounds(const Body& body, const btVector3& low,
                                     const btVector3& high) {
    const btTransform& pose = body.rigid->getWorldTransform();
    const btVector3 reach(body.reach, body.reach, body.reach);
    if (!TestAabbAgainstAabb2(low, high, pose.getOrigin() - reach, pose.getOrigin() + reach))
        return false;
    btVector3 bodyLow;
    btVector3 bodyHigh;
    body.compound->getAabb(pose, bodyLow, bodyHigh);
    return TestAabbAgainstAabb2(low, high, bodyLow, bodyHigh);
}

const std::vector<const PhysicsWorld::Impl::Body*>& PhysicsWorld::Impl::SceneryNear(
    const Body& trigger, const btVector3& low, const btVector3& high) {
    constexpr btScalar kSearchMargin = 1.0f;
    NearScenery& near = sceneryNear_[trigger.id];
    const bool inside = near.low.x() <= low.x() && near.low.y() <= low.y() &&
                        near.low.z() <= low.z() && high.x() <= near.high.x() &&
                        high.y() <= near.high.y() && high.z() <= near.high.z();
    if (near.generation == sceneryGeneration_ && inside) return near.bodies;
    const btVector3 margin(kSearchMargin, kSearchMargin, kSearchMargin);
    near.low = low - margin;
    near.high = high + margin;
    near.generation = sceneryGeneration_;
    inBounds_.clear();
    AabbCollector collector(inBounds_);
    broadphase_->aabbTest(near.low, near.high, collector);
    near.bodies.clear();
    for (const btCollisionObject* object : inBounds_) {
        const Body* body = BodyOf(object);
        if (body && body->Scenery()) near.bodies.push_back(body);
    }
    return near.bodies;
}

void PhysicsWorld::Impl::FindCandidates(const Body& trigger) {
    btVector3 low;
    btVector3 high;
    trigger.compound->getAabb(trigger.rigid->getWorldTransform(), low, high);
    candidates_.clear();
    for (const Body* body : SceneryNear(trigger, low, high)) {
        if (Meet(trigger, *body)) candidates_.push_back(body);
    }
    for (const Body* body : moving_) {
        if (Meet(trigger, *body) && MeetsBounds(*body, low, high)) candidates_.push_back(body);
    }
    std::sort(candidates_.begin(), candidates_.end(),
              [](const Body* x, const Body* y) { return x->id < y->id; });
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
