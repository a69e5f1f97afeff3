#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/physics/Contact.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/StepParticipant.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"

namespace wf {

class SceneObject;
class PhysicalBody;
class BoxCollider;

/// What a ray cast into the scene hit.
struct SceneRayHit {
    SceneObject* collider = nullptr;  ///< the hit collider's own object
    SceneObject* body = nullptr;      ///< the object of its physical body, or nullptr when static
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
};

/// State that another engine layer keeps for one scene's physics (the cars' navigation), made on
/// first ask by PhysicsScene::Companion and gone with the scene.
class PhysicsCompanion {
  public:
    virtual ~PhysicsCompanion() = default;

  protected:
    PhysicsCompanion() = default;
    PhysicsCompanion(const PhysicsCompanion&) = default;
    PhysicsCompanion& operator=(const PhysicsCompanion&) = default;
};

/// The physics of one scene: keeps the world's bodies in step with the scene's objects and
/// delivers each step's contacts and trigger entries to the objects' components.
class PhysicsScene : public ScenePhysics {
  public:
    PhysicsScene();
    ~PhysicsScene() override;

    /// The physics of `scene`, or nullptr when it has none.
    static PhysicsScene* Of(const Scene& scene);

    void Step(float dt) override;
    void Forget(SceneObject& object) override;

    PhysicsWorld& World() { return world_; }
    std::optional<SceneRayHit> RayCast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       bool hitTriggers = false) const;
    /// Seconds spent inside the world's own step since the scene opened.
    double SecondsInWorldStep() const { return world_.SecondsInStep(); }

    /// The solid colliders without a physical body of their own, in the order they came; some
    /// refs may read empty. For what is built from the arena's scenery (its navigation).
    const std::vector<Ref<BoxCollider>>& StaticColliders() const { return statics_; }
    /// Rises each time a static collider joins, so that what was built from them can tell it is
    /// out of date.
    std::uint64_t StaticsGeneration() const { return staticsGeneration_; }

    /// The scene's one `T` (a PhysicsCompanion constructible from PhysicsScene&), made on first
    /// ask. Companions go before the rest of the scene's physics.
    template <typename T>
    T& Companion() {
        std::unique_ptr<PhysicsCompanion>& slot = companions_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<T>(*this);
        return static_cast<T&>(*slot);
    }

    // Called by the physics components.
    void Want(PhysicalBody& body);
    void Drop(PhysicalBody& body);
    void Want(BoxCollider& collider);
    void Drop(BoxCollider& collider);
    /// A vehicle gets its engine, steering and drag applied at the start of every world step;
    /// it must be removed before it dies.
    void AddVehicle(StepParticipant& vehicle);
    void RemoveVehicle(StepParticipant& vehicle);

    /// The object a collider id stands for (colliders carry their object's handle).
    static std::uint64_t ColliderId(const SceneObject& object);
    static SceneObject* ColliderObject(std::uint64_t id);

  private:
    struct Entry {
        BodyId id = 0;
        Ref<SceneObject> object;
        bool dynamic = false;
        bool follows = false;   ///< kinematic and triggers follow their object when it moves
        bool owned = true;      ///< false when another component built the body and removes it
        bool physical = false;  ///< the body of a PhysicalBody (not a lone static or trigger box)
        Pose written;           ///< what the last step wrote back, to notice game code moving it
        /// The object as PushScenePoses found it, for PullBodyPoses: no game code runs in between.
        SceneObject* live = nullptr;
    };
    void Keep(BodyId id, const Entry& entry);
    void BuildPending();
    BodyId BuildBody(PhysicalBody& body);
    BodyId BuildCollider(BoxCollider& collider);
    void PushScenePoses();
    void PullBodyPoses();
    void DeliverContacts();
    void DeliverTriggers();
    void Remove(BodyId id);

    PhysicsWorld world_;
    // The map's nodes stay put, so the lists below point into it. Both lists are in creation
    // order, so every pass is deterministic; the poses are synced for the moving entries only.
    std::unordered_map<BodyId, Entry> entries_;
    std::vector<Entry*> order_;
    std::vector<Entry*> moving_;  ///< dynamic and following entries
    std::vector<Ref<PhysicalBody>> pendingBodies_;
    std::vector<Ref<BoxCollider>> pendingColliders_;
    std::unordered_map<const BoxCollider*, BodyId> colliderBodies_;
    Contact contactForA_;
    Contact contactForB_;
    std::vector<Ref<BoxCollider>> statics_;
    std::uint64_t staticsGeneration_ = 0;
    // Last, so that they go first while the rest they may hold refs into is still whole.
    std::unordered_map<std::type_index, std::unique_ptr<PhysicsCompanion>> companions_;
};

}  // namespace wf
