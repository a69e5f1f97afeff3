/*
 * Mirrors a scene's objects in a PhysicsWorld and carries the results back. Wanted components wait
 * in pending lists; Step turns them into bodies, sends changed object poses to the world, steps
 * it, copies the poses of awake dynamic bodies back, then hands contacts and trigger entries to
 * components. An Entry ties a body id to its object, and order_ and moving_ point into entries_,
 * so additions go through Keep and removals through Remove. colliderBodies_ remembers which body
 * holds a box, which stops a box from being built twice.
 */
#include "platform/physics/PhysicsScene.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicalBody.h"
#include "platform/scene/LifecycleDriver.h"
#include "platform/scene/SceneObject.h"

namespace wf {

namespace {

// Clamping keeps the shift defined and exactly one bit set, as BodyDesc::layer requires: layer 3
// gives 8, -1 gives 1, and 40 gives the top bit.
std::uint32_t LayerBit(const SceneObject& o) {
    return 1u << static_cast<unsigned>(std::clamp(o.layer, 0, 31));
}

/// The physical body a collider belongs to: on its own object or the nearest ancestor.
PhysicalBody* OwningBody(const SceneObject& o) {
    for (const SceneObject* s = &o; s; s = s->Parent()) {
        if (auto* b = s->Get<PhysicalBody>()) return b;
    }
    return nullptr;
}

// Equal within 0.1 mm per axis and roughly 0.16 degrees. The outer abs on the dot product is
// needed because q and -q are the same rotation, and the world may hand back either sign.
bool SamePose(const Pose& a, const Vec3& p, const Quat& q) {
    return glm::all(glm::lessThan(glm::abs(a.position - p), Vec3{1e-4f})) &&
           std::abs(std::abs(glm::dot(a.rotation, q)) - 1.0f) < 1e-6f;
}

/// A box in the frame of `origin` (position and rotation, no scale).
BoxShape ShapeIn(const BoxCollider& c, const Vec3& originPos, const Quat& originRot) {
    const Placement& p = c.Owner().placement;
    const Vec3 centre = p.TransformPoint(c.center);
    BoxShape shape;
    // A flat collider still gets 2 cm of thickness, since each half extent must be above 0.
    shape.halfExtents = glm::max(c.WorldHalfExtents(), Vec3{0.01f});
    // The offset is taken in world space and then turned back into the origin's frame. With the
    // origin at (10,0,0) turned 90 degrees about y, a centre at (10,0,2) becomes (-2,0,0).
    shape.localPosition = glm::inverse(originRot) * (centre - originPos);
    shape.localRotation = glm::inverse(originRot) * p.Rotation();
    shape.userData = PhysicsScene::ColliderId(c.Owner());
    return shape;
}

// Walks down from bodyObject, adding each solid box to out and used in step. Returning early skips
// the whole subtree, so boxes below a nested PhysicalBody go to that body and inactive branches
// add nothing.
void CollectBoxes(SceneObject& o, SceneObject& bodyObject, std::vector<BoxShape>& out,
                  std::vector<const BoxCollider*>& used) {
    if (&o != &bodyObject && o.Get<PhysicalBody>()) return;  // a body of its own
    if (!o.ActiveInHierarchy()) return;
    for (const auto& c : o.Components()) {
        auto* box = dynamic_cast<BoxCollider*>(c.get());
        if (!box || box->isTrigger) continue;
        out.push_back(
            ShapeIn(*box, bodyObject.placement.Position(), bodyObject.placement.Rotation()));
        used.push_back(box);
    }
    for (SceneObject* child : o.Children()) CollectBoxes(*child, bodyObject, out, used);
}

void DeliverTo(SceneObject& object, const std::function<void(Component&)>& deliver) {
    const auto& components = object.Components();
    // Indexing with the size reread each round holds no iterator that a handler adding a component
    // could invalidate.
    for (std::size_t i = 0; i < components.size(); ++i) deliver(*components[i]);
}

}  // namespace

PhysicsScene::PhysicsScene() = default;
PhysicsScene::~PhysicsScene() = default;

PhysicsScene* PhysicsScene::Of(const Scene& scene) {
    // The cast gives nullptr both when the scene has no physics and when its physics is of another
    // type.
    return dynamic_cast<PhysicsScene*>(scene.Physics());
}

std::uint64_t PhysicsScene::ColliderId(const SceneObject& object) {
    const Handle h = object.GetHandle();
    // Index in the high half, generation in the low half: index 5, generation 2 packs to
    // 0x0000000500000002. ColliderObject must unpack it the same way.
    return (static_cast<std::uint64_t>(h.index) << 32) | h.generation;
}

SceneObject* PhysicsScene::ColliderObject(std::uint64_t id) {
    const Handle h{static_cast<std::uint32_t>(id >> 32),
                   static_cast<std::uint32_t>(id & 0xFFFFFFFFu)};
    return dynamic_cast<SceneObject*>(HandleTable::Resolve(h));
}

void PhysicsScene::Want(PhysicalBody& body) {
    // Being queued twice does no harm, because BuildPending checks id_ again before it builds.
    if (body.id_ == 0) pendingBodies_.emplace_back(&body);
}

void PhysicsScene::Drop(PhysicalBody& body) {
    // Leaves the queue first, so that a body hidden before its first step is never built. Clearing
    // id_ afterwards lets a later Want queue it again.
    std::erase_if(pendingBodies_, [&](const Ref<PhysicalBody>& r) { return r.Get() == &body; });
    if (body.id_ != 0) Remove(body.id_);
    body.id_ = 0;
}

void PhysicsScene::Want(BoxCollider& collider) {
    pendingColliders_.emplace_back(&collider);
    // Only solid boxes with no PhysicalBody on their object or above it count as scenery; triggers
    // never do.
    if (!collider.isTrigger && !OwningBody(collider.Owner())) {
        statics_.emplace_back(&collider);
        ++staticsGeneration_;
    }
}

void PhysicsScene::Drop(BoxCollider& collider) {
    std::erase_if(pendingColliders_,
                  [&](const Ref<BoxCollider>& r) { return r.Get() == &collider; });
    std::erase_if(statics_, [&](const Ref<BoxCollider>& r) { return r.Get() == &collider; });
    auto it = colliderBodies_.find(&collider);
    if (it == colliderBodies_.end()) return;
    const BodyId id = it->second;
    colliderBodies_.erase(it);
    // A collider that is a body of its own goes with it; one inside a larger body stays until
    // that body is rebuilt.
    auto entry = entries_.find(id);
    // Matching the object alone is not enough: a PhysicalBody often shares its object with a box,
    // and hiding that box must not remove the whole body.
    if (entry != entries_.end() && entry->second.object.Get() == &collider.Owner() &&
        !entry->second.physical)
        Remove(id);
}

void PhysicsScene::AddVehicle(StepParticipant& vehicle) {
    world_.AddParticipant(vehicle);
}

void PhysicsScene::RemoveVehicle(StepParticipant& vehicle) {
    world_.RemoveParticipant(vehicle);
}

// Makes the body through the component's factory or from its fields and boxes, then records it.
// Returns 0 without an entry when there is no box or no body came back.
BodyId PhysicsScene::BuildBody(PhysicalBody& body) {
    SceneObject& o = body.Owner();
    Entry entry;
    entry.object = &o;
    entry.physical = true;
    BodyId id = 0;
    std::vector<const BoxCollider*> used;
    if (body.GetFactory()) {
        id = body.GetFactory()(world_);
        // The factory's component destroys this body itself, so Remove only forgets it. It counts
        // as dynamic so that its pose is copied back to the object.
        entry.owned = false;
        entry.dynamic = true;
    } else {
        BodyDesc desc;
        desc.mass = body.isKinematic ? 0.0f : std::max(0.0f, body.mass);
        desc.kinematic = body.isKinematic;
        desc.friction = body.friction;
        desc.restitution = body.restitution;
        desc.linearDamping = body.linearDamping;
        desc.angularDamping = body.angularDamping;
        desc.position = o.placement.Position();
        desc.rotation = o.placement.Rotation();
        desc.layer = LayerBit(o);
        desc.userData = ColliderId(o);
        CollectBoxes(o, o, desc.boxes, used);
        if (desc.boxes.empty()) {
            Log::Line(
                o.Path() +
                ": a physical body needs at least one box collider; it stays out of the physics");
            return 0;
        }
        id = world_.CreateBody(desc);
        // A body with mass 0 that is not kinematic gets neither flag, so Keep leaves it out of
        // moving_ and later moves of its object do not reach the world.
        entry.dynamic = desc.mass > 0.0f && !desc.kinematic;
        entry.follows = desc.kinematic;
    }
    if (id == 0) return 0;
    if (body.freezeRotationX || body.freezeRotationY || body.freezeRotationZ)
        world_.SetRotationFrozen(id, body.freezeRotationX, body.freezeRotationY,
                                 body.freezeRotationZ);
    // Taken from the world, not the object: if a factory put the body elsewhere, the
    // PushScenePoses that follows sees the difference and moves it to its object.
    entry.written = world_.GetPose(id);
    Keep(id, entry);
    // Marks these boxes as placed, so the collider pass of BuildPending does not add them a second
    // time.
    for (const BoxCollider* c : used) colliderBodies_[c] = id;
    return id;
}

// Builds a body for one lone box. The mass stays at BodyDesc's 0, so a solid box becomes static.
BodyId PhysicsScene::BuildCollider(BoxCollider& collider) {
    SceneObject& o = collider.Owner();
    BodyDesc desc;
    desc.trigger = collider.isTrigger;
    desc.position = o.placement.Position();
    desc.rotation = o.placement.Rotation();
    desc.boxes.push_back(ShapeIn(collider, desc.position, desc.rotation));
    desc.layer = LayerBit(o);
    desc.userData = ColliderId(o);
    const BodyId id = world_.CreateBody(desc);
    if (id == 0) return 0;
    Entry entry;
    entry.object = &o;
    entry.follows = collider.isTrigger;  // game code moves capture points and pick-ups
    entry.written = world_.GetPose(id);
    Keep(id, entry);
    colliderBodies_[&collider] = id;
    return id;
}

// Ids are never reused, so each call makes a new map node. The lists must hold the address of that
// node, not of the caller's entry.
void PhysicsScene::Keep(BodyId id, const Entry& entry) {
    Entry& kept = entries_[id];
    kept = entry;
    kept.id = id;
    order_.push_back(&kept);
    if (kept.dynamic || kept.follows) moving_.push_back(&kept);
}

void PhysicsScene::BuildPending() {
    std::vector<Ref<PhysicalBody>> bodies;
    // Swapping first means that a body queued by a factory during this loop waits for the next
    // step instead of changing the vector being walked.
    bodies.swap(pendingBodies_);
    for (auto& ref : bodies) {
        PhysicalBody* b = ref.Get();
        if (b && b->IsShown() && b->id_ == 0) b->id_ = BuildBody(*b);
    }
    // Colliders come after bodies, since a box below a new body should be found in colliderBodies_
    // rather than become a static one.
    std::vector<Ref<BoxCollider>> colliders;
    colliders.swap(pendingColliders_);
    for (auto& ref : colliders) {
        BoxCollider* c = ref.Get();
        if (!c || !c->IsShown() || colliderBodies_.contains(c)) continue;
        // A trigger always gets a body of its own, even below a PhysicalBody, so it stays
        // non-solid and follows its own object.
        PhysicalBody* owner = c->isTrigger ? nullptr : OwningBody(c->Owner());
        if (!owner) {
            BuildCollider(*c);
        } else if (owner->id_ != 0 && entries_[owner->id_].owned) {
            // A collider that arrives after its body was built joins it.
            SceneObject& bodyObject = owner->Owner();
            world_.AddBox(owner->id_, ShapeIn(*c, bodyObject.placement.Position(),
                                              bodyObject.placement.Rotation()));
            colliderBodies_[c] = owner->id_;
        }
    }
}

void PhysicsScene::PushScenePoses() {
    for (Entry* e : moving_) {
        SceneObject* o = e->object.Get();
        // Stored even when null, so PullBodyPoses never uses a pointer left from an earlier step.
        e->live = o;
        if (!o) continue;
        const Placement::Frame world = o->placement.World();
        const Vec3& p = world.position;
        const Quat& q = world.rotation;
        // Telling the world of a move that did not happen is not free: Bullet takes a body that
        // is posed for its set of moving ones, so a resting trigger would never settle.
        if (!SamePose(e->written, p, q)) {
            // A smaller move leaves written as it was, so slow drift adds up until it counts: at
            // 0.03 mm a step, the fourth step sends it.
            world_.SetPose(e->id, p, q);
            e->written = {p, q};
        }
    }
}

void PhysicsScene::PullBodyPoses() {
    for (Entry* e : moving_) {
        SceneObject* o = e->live;
        // A body that slept through the step is where the object already stands.
        if (!o || !e->dynamic || world_.SleptThroughStep(e->id)) continue;
        const Pose pose = world_.GetPose(e->id);
        const Placement::Frame world = o->placement.SetPose(pose.position, pose.rotation);
        // Records what the placement reports, not the body's pose, so rounding on the way through
        // the placement is not mistaken for a move by game code in the next step.
        e->written = {world.position, world.rotation};
    }
}

void PhysicsScene::DeliverContacts() {
    for (const ContactEvent& ev : world_.Contacts()) {
        auto a = entries_.find(ev.a);
        auto b = entries_.find(ev.b);
        // A handler may have removed one of the bodies earlier in this pass; its remaining events
        // are skipped.
        if (a == entries_.end() || b == entries_.end()) continue;
        SceneObject* objA = a->second.object.Get();
        SceneObject* objB = b->second.object.Get();
        if (!objA || !objB) continue;
        // Kept between deliveries, so that their points reuse what they hold.
        Contact& forA = contactForA_;
        forA.other = objB;
        forA.thisCollider = ColliderObject(ev.colliderA);
        forA.otherCollider = ColliderObject(ev.colliderB);
        forA.relativeVelocity = ev.relativeVelocity;
        forA.points = ev.points;
        Contact& forB = contactForB_;
        forB.other = objA;
        forB.thisCollider = forA.otherCollider;
        forB.otherCollider = forA.thisCollider;
        forB.relativeVelocity = -ev.relativeVelocity;
        forB.points = ev.points;
        // Each side sees the contact from its own view. If A hits a resting B at (5,0,0), A gets
        // that velocity and B gets (-5,0,0), and each one's normals point towards itself.
        for (auto& point : forB.points) point.normal = -point.normal;
        DeliverTo(*objA, [&](Component& c) { LifecycleDriver::DeliverContact(c, forA); });
        DeliverTo(*objB, [&](Component& c) { LifecycleDriver::DeliverContact(c, forB); });
    }
}

void PhysicsScene::DeliverTriggers() {
    for (const TriggerEntry& entry : world_.TriggerEntries()) {
        auto trigger = entries_.find(entry.trigger);
        auto other = entries_.find(entry.other);
        if (trigger == entries_.end() || other == entries_.end()) continue;
        SceneObject* triggerObject = trigger->second.object.Get();
        SceneObject* body = other->second.object.Get();
        SceneObject* collider = ColliderObject(entry.otherCollider);
        if (!triggerObject || !body) continue;
        // Only the trigger's components are told. When the touching box's object no longer
        // resolves, the body's object stands in for it.
        TriggerContact contact{collider ? collider : body, body};
        DeliverTo(*triggerObject,
                  [&](Component& c) { LifecycleDriver::DeliverTrigger(c, contact); });
    }
}

// The order matters: new bodies need entries before poses are compared, PullBodyPoses relies on
// the live pointers set by PushScenePoses, and handlers run last so that they see objects where
// the step left them.
void PhysicsScene::Step(float dt) {
    BuildPending();
    PushScenePoses();
    world_.Step(dt);
    PullBodyPoses();
    DeliverContacts();
    DeliverTriggers();
}

// An unknown id is ignored, so Drop may follow Forget for the same body. The list pointers must go
// before the map node they point to is erased.
void PhysicsScene::Remove(BodyId id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    if (it->second.owned) world_.DestroyBody(id);
    std::erase(order_, &it->second);
    std::erase(moving_, &it->second);
    entries_.erase(it);
    std::erase_if(colliderBodies_, [id](const auto& kv) { return kv.second == id; });
}

void PhysicsScene::Forget(SceneObject& object) {
    // Ids are gathered first because Remove edits order_. One object can have several, such as a
    // body and a trigger.
    std::vector<BodyId> doomed;
    for (const Entry* e : order_) {
        if (e->object.Get() == &object) doomed.push_back(e->id);
    }
    for (BodyId id : doomed) Remove(id);
}

std::optional<SceneRayHit> PhysicsScene::RayCast(const Vec3& origin, const Vec3& direction,
                                                 float maxDistance, bool hitTriggers) const {
    const auto hit = world_.RayCast(origin, direction, maxDistance, 0xFFFFFFFFu, hitTriggers);
    if (!hit) return std::nullopt;
    SceneRayHit result;
    result.point = hit->point;
    result.normal = hit->normal;
    result.distance = hit->distance;
    result.collider = ColliderObject(hit->collider);
    auto it = entries_.find(hit->body);
    if (it != entries_.end() && it->second.physical) result.body = it->second.object.Get();
    // When the box's own object cannot be resolved, the hit is still reported against the object
    // of the body.
    if (!result.collider && it != entries_.end()) result.collider = it->second.object.Get();
    return result;
}

}  // namespace wf
