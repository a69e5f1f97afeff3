#pragma once

// Private to the .cpp files of platform/physics: this is where Bullet becomes visible.

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/physics/OrientedBox.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/StepParticipant.h"

namespace wf {

inline btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 ToWf(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat ToWf(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform ToBt(const Vec3& position, const Quat& rotation) {
    return btTransform(ToBt(glm::normalize(rotation)), ToBt(position));
}
inline bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
/// Finite and long enough to normalise; callers pass it through glm::normalize.
inline bool UsableRotation(const Quat& q) {
    return std::isfinite(q.w) && Finite({q.x, q.y, q.z}) && glm::length(q) > 1e-6f;
}

class PhysicsWorld::Impl {
  public:
    struct Body {
        BodyId id = 0;
        /// 0 for static, kinematic and trigger bodies.
        float mass = 0.0f;
        bool kinematic = false;
        bool trigger = false;
        /// Set while a car steers this body, so that it cannot be destroyed under the car.
        bool heldByCar = false;
        std::uint32_t layer = 1;
        std::uint32_t mask = 0xFFFFFFFF;
        std::uint64_t userData = 0;
        btVector3 velocityBeforeStep{0, 0, 0};
        /// Whether Bullet had the body awake as the last step began.
        bool awakeBeforeStep = true;
        /// Same order as the compound's children, so a child index names its BoxShape.
        std::vector<BoxShape> boxes;
        std::vector<std::unique_ptr<btBoxShape>> shapes;
        std::unique_ptr<btCompoundShape> compound;
        std::unique_ptr<btRigidBody> rigid;

        bool Dynamic() const { return mass > 0.0f; }
        /// Neither moving nor a trigger: scenery that only game code can move.
        bool Scenery() const { return !Dynamic() && !kinematic && !trigger; }
        /// Replaces `placed` with each box where it is now, grown by `inflatedBy` metres on every
        /// side. The caller keeps the vector so that steady steps allocate nothing.
        void WorldBoxes(std::vector<OrientedBox>& placed, float inflatedBy = 0.0f) const;
        /// Metres from the body's origin that its boxes reach at most, whichever way it turns.
        float reach = 0.0f;
        /// Scenery's WorldBoxes, kept while no scenery changed (Impl::sceneryGeneration_).
        mutable std::vector<OrientedBox> sceneryBoxes;
        mutable std::uint64_t sceneryBoxesGeneration = 0;
        /// userData of the box at a compound child index; 0 for an index Bullet did not fill in.
        std::uint64_t Collider(int childIndex) const;
    };

    Impl();
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    /// The body Bullet's object belongs to, or nullptr for objects this world did not make.
    static const Body* BodyOf(const btCollisionObject* object);
    /// Each one's layer is in the other's mask.
    static bool Meet(const Body& x, const Body& y);

    /// Unknown ids write "PhysicsWorld::<operation>: no body <id>" and give nullptr.
    Body* Find(BodyId id, std::string_view operation) const;
    /// Like Find, and also logs and gives nullptr for bodies that are not dynamic.
    Body* FindDynamic(BodyId id, std::string_view operation) const;

    btDiscreteDynamicsWorld& World() { return *world_; }
    /// Called by a WheelRig for its chassis when it starts and stops holding it.
    void SetHeld(BodyId id, bool held);

    BodyId Create(const BodyDesc& desc);
    void Destroy(BodyId id);
    void AddBox(Body& body, const BoxShape& box);
    /// Called whenever scenery comes, goes or moves, so that triggers look for it afresh.
    void SceneryChanged() { ++sceneryGeneration_; }
    void SetMass(Body& body, float mass);
    void Step(float dt);
    std::optional<RayHit> RayCast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                  std::uint32_t mask, bool hitTriggers) const;

    /// The body with `id`, or nullptr for an id never handed out or since destroyed.
    Body* Lookup(BodyId id) const { return id < bodies_.size() ? bodies_[id].get() : nullptr; }
    std::size_t BodyCount() const { return bodyCount_; }
    std::vector<ContactEvent> contacts;
    std::vector<TriggerEntry> triggerEntries;
    double secondsInStep = 0.0;
    std::vector<StepParticipant*> participants;

  private:
    /// Bullet's closest-hit callback, filtered by layer mask and trigger wish.
    class RayCollector;
    /// Two body ids in one number, the lower id in the high half: it sorts as the pair would, and
    /// the lists of hundreds of pairs searched once per manifold compare numbers, not pairs.
    using PairKey = std::uint64_t;
    static PairKey KeyOf(BodyId lower, BodyId higher) {
        return (static_cast<PairKey>(lower) << 32) | higher;
    }
    static BodyId LowerOf(PairKey key) { return static_cast<BodyId>(key >> 32); }
    static BodyId HigherOf(PairKey key) { return static_cast<BodyId>(key); }
    /// Whether sorted, duplicate-free `keys` holds `key`, with no branch to mispredict per halving.
    static bool Holds(const std::vector<PairKey>& keys, PairKey key);
    /// (trigger, other body, other body's box index).
    using OverlapKey = std::tuple<BodyId, BodyId, int>;
    struct Overlap {
        OverlapKey key;
        /// The trigger's lowest box that the other body's box overlaps.
        int triggerBox = 0;
    };
    struct BeganContact {
        ContactEvent event;
        float deepest = std::numeric_limits<float>::max();
    };

    void AttachBox(Body& body, const BoxShape& box);
    void RefreshInertia(Body& body);
    void RememberBeforeStep(float dt);
    /// Adds to `collector` the hits on the bodies that Bullet's bounds may show where they were.
    void CastAtMovingBodies(const btVector3& from, const btVector3& to,
                            RayCollector& collector) const;
    /// Awake dynamic bodies: the only ones a step moves.
    static bool MovesInStep(const btCollisionObject& object);
    /// Scenery stays put between changes, and so do its boxes.
    const std::vector<OrientedBox>& SceneryBoxes(const Body& scenery) const;
    /// Whether a moving body's bounds where it is now meet `low`..`high`.
    static bool MeetsBounds(const Body& body, const btVector3& low, const btVector3& high);
    /// The scenery whose bounds come near the trigger's `low`..`high`, kept between steps.
    const std::vector<const Body*>& SceneryNear(const Body& trigger, const btVector3& low,
                                                const btVector3& high);
    void CollectContacts();
    BeganContact& BeganFor(PairKey key);
    /// Bullet drops the manifold of two boxes resting exactly side by side whenever jitter parts
    /// their bounds by a hair; such a pair still touches, so it must not begin again next step.
    void KeepNearPairs(std::vector<PairKey>& now);
    bool Near(const Body& first, const Body& second);
    void CollectTriggerEntries();
    /// Appends to overlappingNow_ each box of other bodies whose volume overlaps the trigger's, in
    /// key order.
    void FindOverlaps(const Body& trigger);
    /// Fills candidates_ with the other bodies whose bounds meet the trigger's, in id order.
    void FindCandidates(const Body& trigger);

    std::unique_ptr<btOverlapFilterCallback> pairFilter_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    BodyId nextId_ = 1;
    /// Indexed by id, which is never handed out twice: looked up on nearly every call, so one
    /// load rather than a hash. Nothing depends on its order: the passes that go in id order keep
    /// their own lists.
    std::vector<std::unique_ptr<Body>> bodies_;
    std::size_t bodyCount_ = 0;
    // Dynamic and kinematic bodies (whose velocity matters) and trigger bodies, in id order.
    std::vector<Body*> moving_;
    std::vector<const Body*> triggers_;
    /// Sorted, so each step's began-test is a binary search rather than a tree walk.
    std::vector<PairKey> touchingBefore_;
    std::vector<Overlap> overlappingBefore_;
    // Each step's working lists, kept between steps so that a steady match allocates nothing.
    std::vector<PairKey> touchingNow_;
    std::vector<BeganContact> began_;
    std::vector<Overlap> overlappingNow_;
    std::vector<const btCollisionObject*> inBounds_;
    std::vector<const Body*> candidates_;
    /// A trigger's nearby scenery, found with bounds grown on every side, so that a trigger that
    /// bobs or turns on the spot needs no new search.
    struct NearScenery {
        btVector3 low;
        btVector3 high;
        std::uint64_t generation = 0;
        std::vector<const Body*> bodies;
    };
    std::unordered_map<BodyId, NearScenery> sceneryNear_;
    std::uint64_t sceneryGeneration_ = 1;
    std::vector<OrientedBox> boxesOfOne_;
    std::vector<OrientedBox> boxesOfOther_;
};

}  // namespace wf
