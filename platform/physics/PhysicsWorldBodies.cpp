// Making, changing and removing bodies, and what each body remembers of the step before.

#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "platform/core/Log.h"

namespace wf {

namespace {

// Bullet's usual collision margin; thin boxes get less so the margin never eats their thickness.
constexpr float kMaxMargin = 0.04f;

// Shared by CreateBody and AddBox: returns the text for the log line, or nullopt when the box can
// be used. Finite has to come first because a NaN extent would pass every <= 0 test.
std::optional<std::string> BoxProblem(const BoxShape& box) {
    const Vec3& h = box.halfExtents;
    if (!Finite(h) || h.x <= 0.0f || h.y <= 0.0f || h.z <= 0.0f) {
        return "box half extents must be finite and > 0";
    }
    // UsableRotation also turns away a quaternion of almost no length, which the normalising in
    // ToBt and BoxesInertia would turn into NaN.
    if (!Finite(box.localPosition) || !UsableRotation(box.localRotation)) {
        return "box placement is not finite";
    }
    return std::nullopt;
}

// False for NaN as well, since a NaN fails both comparisons; callers need no separate finite test.
bool InRange(float value, float low, float high) {
    return value >= low && value <= high;
}

std::optional<std::string> DescProblem(const BodyDesc& desc) {
    if (desc.boxes.empty()) return "a body needs at least one box";
    for (const BoxShape& box : desc.boxes) {
        if (auto problem = BoxProblem(box)) return problem;
    }
    // A layer of 0 is refused too, as it has no bit set.
    if (!std::has_single_bit(desc.layer)) return "layer must be exactly one bit";
    // Mass 0 is allowed and makes a body that is not dynamic.
    if (!std::isfinite(desc.mass) || desc.mass < 0.0f) return "mass must be finite and >= 0";
    if (!Finite(desc.position) || !UsableRotation(desc.rotation)) return "pose is not finite";
    // The largest finite float as upper bound refuses infinity.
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
        // Extents that are tiny but > 0 can underflow to a volume of 0; the boxes then share the
        // mass equally instead of dividing by zero.
        const float share =
            volume > 0.0f ? 8.0f * h.x * h.y * h.z / volume : 1.0f / float(boxes.size());
        const float m = mass * share;
        const Vec3 sq = h * h;
        glm::mat3 own(0.0f);
        // The solid box formula for half extents: m/12 of the full sides squared is m/3 of the
        // halves squared. With m = 12 and half extents (1, 0.5, 2), the x entry is 4 * (0.25 + 4)
        // = 17.
        own[0][0] = m / 3.0f * (sq.y + sq.z);
        own[1][1] = m / 3.0f * (sq.x + sq.z);
        own[2][2] = m / 3.0f * (sq.x + sq.y);
        const glm::mat3 turn = glm::mat3_cast(glm::normalize(box.localRotation));
        const Vec3 d = box.localPosition;
        // Turns the box's inertia into the body's axes, then moves it to the body's origin by the
        // parallel axis theorem. A 2 kg box at (3, 0, 0) adds 2 * 9 = 18 about y and z, and
        // nothing about x.
        tensor += turn * own * glm::transpose(turn) +
                  m * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
    }
    return {tensor[0][0], tensor[1][1], tensor[2][2]};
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

void PhysicsWorld::Impl::SetHeld(BodyId id, bool held) {
    if (Body* body = Find(id, "SetHeld")) body->heldByCar = held;
}

// A refused description returns before anything changes, so it uses up no id.
BodyId PhysicsWorld::Impl::Create(const BodyDesc& desc) {
    if (const auto problem = DescProblem(desc)) {
        Log::Line("PhysicsWorld::CreateBody: " + *problem + "; no body made");
        return 0;
    }
    auto body = std::make_unique<Body>();
    body->id = nextId_++;
    body->kinematic = desc.kinematic;
    body->trigger = desc.trigger;
    // A kinematic or trigger body gets mass 0 whatever the description says, which is what makes
    // Dynamic() false for it.
    body->mass = (desc.kinematic || desc.trigger) ? 0.0f : desc.mass;
    body->layer = desc.layer;
    body->mask = desc.mask;
    body->userData = desc.userData;
    body->compound = std::make_unique<btCompoundShape>();
    // The boxes go in before the inertia is worked out, because BoxesInertia reads body->boxes.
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
    // Must be set before addRigidBody: LayerPairFilter finds the Body through this pointer and
    // refuses pairs without one. The address stays good when bodies_ grows, since only the
    // unique_ptr moves.
    body->rigid->setUserPointer(body.get());
    // Added to the flags Bullet has already set, such as the static flag it gives to mass 0.
    int flags = body->rigid->getCollisionFlags();
    if (body->kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (body->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body->rigid->setCollisionFlags(flags);
    world_->addRigidBody(body->rigid.get(), static_cast<int>(desc.layer),
                         static_cast<int>(desc.mask));
    // Bullet parks mass-0 bodies asleep, and a sleeping kinematic body never reports its motion.
    if (body->kinematic) body->rigid->setActivationState(DISABLE_DEACTIVATION);

    // Copied out because body is moved from before the return.
    const BodyId id = body->id;
    // Ids only rise, so appending keeps moving_ and triggers_ in id order.
    if (body->Dynamic() || body->kinematic) moving_.push_back(body.get());
    if (body->trigger) triggers_.push_back(body.get());
    if (body->Scenery()) SceneryChanged();
    // The first body has id 1, so slot 0 stays null and Lookup(0) finds nothing.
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
    // Bullet's world, moving_ and triggers_ hold plain pointers to the body, so all of them let go
    // before the reset below frees it.
    world_->removeRigidBody(body->rigid.get());
    std::erase(moving_, body);
    std::erase(triggers_, body);
    if (body->Scenery()) SceneryChanged();
    sceneryNear_.erase(id);
    bodies_[id].reset();
    --bodyCount_;
    // KeepNearPairs dereferences both bodies of every remembered pair, so no pair may outlive its
    // body. Erasing keeps the list sorted, as Holds needs.
    std::erase_if(touchingBefore_,
                  [id](PairKey key) { return LowerOf(key) == id || HigherOf(key) == id; });
    std::erase_if(overlappingBefore_, [id](const Overlap& overlap) {
        return std::get<0>(overlap.key) == id || std::get<1>(overlap.key) == id;
    });
}

void PhysicsWorld::Impl::AttachBox(Body& body, const BoxShape& box) {
    const Vec3& h = box.halfExtents;
    auto shape = std::make_unique<btBoxShape>(ToBt(h));
    // A quarter of the thinnest half extent, up to the usual margin: 0.1 gives 0.025, while 0.16
    // and above give 0.04.
    shape->setMargin(std::min(kMaxMargin, 0.25f * std::min({h.x, h.y, h.z})));
    body.compound->addChildShape(ToBt(box.localPosition, box.localRotation), shape.get());
    // The compound keeps only a plain pointer to its child, so shapes owns it. Shape and box are
    // appended together with the child to keep their indices equal.
    body.shapes.push_back(std::move(shape));
    body.boxes.push_back(box);
    btVector3 low;
    btVector3 high;
    body.compound->getAabb(btTransform::getIdentity(), low, high);
    // The farthest corner of the box round all of them takes the farther side on each axis.
    btVector3 farthest = low.absolute();
    farthest.setMax(high.absolute());
    // For bounds from (-1, 0, -1) to (2, 3, 1) the farthest corner is (2, 3, 1), so reach is about
    // 3.74.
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
    // Brings the broadphase bounds up to date at once, without waiting for the next step.
    world_->updateSingleAabb(body.rigid.get());
    if (body.Scenery()) SceneryChanged();
    body.rigid->activate(true);
}

// mass must be > 0: with 0 the body would stop counting as dynamic, and RefreshInertia would
// return with Bullet's old mass still in place.
void PhysicsWorld::Impl::SetMass(Body& body, float mass) {
    body.mass = mass;
    RefreshInertia(body);
    body.rigid->activate(true);
}

void PhysicsWorld::Impl::RefreshInertia(Body& body) {
    if (!body.Dynamic()) return;
    body.rigid->setMassProps(body.mass, BoxesInertia(body.boxes, body.mass));
    // setMassProps changes only the inertia in the body's own axes; the world-space one has to be
    // derived again from it.
    body.rigid->updateInertiaTensor();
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

}  // namespace wf
