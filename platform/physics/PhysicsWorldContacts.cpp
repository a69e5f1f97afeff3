// Which pairs began touching in a step, found from Bullet's manifolds after it.

#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>

namespace wf {

namespace {

// A point this close counts as touching even before the solver has pushed on it.
constexpr float kTouchDistance = 0.01f;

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

}  // namespace wf
