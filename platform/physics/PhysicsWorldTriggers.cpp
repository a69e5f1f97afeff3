// Which colliders began to overlap a trigger in a step, tested exactly after it.

#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>

namespace wf {

namespace {

// Appends the object of each proxy whose broadphase bounds touch the queried box. It never empties
// the list, so the caller clears it first.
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

}  // namespace

// Fills triggerEntries with the overlaps that were absent at the previous call. A key holds the
// trigger, the other body and that body's box: box 0 of body 7 staying in trigger 3 is reported
// once, and its box 1 arriving later is a new entry. The trigger's own box is not in the key, so
// passing straight from one of its boxes to another reports nothing.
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
    // These overlaps are what the next call compares with, so the swap has to wait until the loop
    // above is done.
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
        // The visitor's boxes form the outer loop to keep the keys ascending, and the break leaves
        // at most one overlap per visitor box: three boxes inside two trigger boxes give three
        // overlaps, not six.
        for (int v = 0; v < int(visitor.size()); ++v) {
            for (int z = 0; z < int(zone.size()); ++z) {
                if (!zone[std::size_t(z)].Overlaps(visitor[std::size_t(v)])) continue;
                overlappingNow_.push_back({OverlapKey{trigger.id, other->id, v}, z});
                break;
            }
        }
    }
}

// Places the boxes again only when the body's stamp differs from sceneryGeneration_, so whatever
// moves scenery has to change that number or the old boxes stay in use.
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

// Remembers the scenery found in each trigger's widened bounds and searches again only when the
// trigger leaves them or the generation changes. A trigger spanning 0 to 2 searches -1 to 3: at
// 0.8 to 2.8 the list still serves, at 1.2 to 3.2 it does not. Bodies just outside the trigger's
// bounds may be listed; the box test in FindOverlaps drops them.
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
    // Scenery and moving bodies arrive as two runs, and the binary search in CollectTriggerEntries
    // relies on one id order across both.
    std::sort(candidates_.begin(), candidates_.end(),
              [](const Body* x, const Body* y) { return x->id < y->id; });
}

}  // namespace wf
