#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/PhysicalBody.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"

namespace wf {

struct Contact;
class SceneObject;

/// The game's rules on every car, next to its PhysicalBody and DrivableCar: the "Player" tag at
/// creation, the player's car naming itself "MyMonster", ram damage by battle mode and team, and
/// body parts knocked loose by hard impacts.
class CarController : public Component {
  public:
    /// What a contact does to a car: the impact velocity without its part along the car's up
    /// axis, and how squarely (0..1) it meets the first contact point's normal.
    struct Impact {
        Vec3 velocity{0.0f};  ///< m/s
        float cosine = 0.0f;
    };

    Ref<PhysicalBody> rigid;  ///< the car's own body, taken from its object when created
    bool useDamage = true;
    /// Layer mask (bit n = layer n) of what contacts count; every bit set takes all layers.
    int damageFilter = -1;
    /// The parts that can come loose, indexed from 0: the children of the car's "Parts" child,
    /// in order, taken when the car is created.
    std::vector<Ref<SceneObject>> deformableMeshFilters;

    /// Ram damage to the car touched in `contact` (at this car's speed, if above 2 m/s) and, for
    /// an impact of `velocity` (m/s) meeting it at `cosine`, a part of this car knocked loose.
    void CalculateDamage(const Vec3& velocity, float cosine, const Contact& contact);
    /// Knocks part `index` of deformableMeshFilters loose: collider, body, off the car. Parts
    /// already loose, missing or out of range are left alone. Also used by computer drivers' rams.
    void DetachPart(int index);

    /// The impact of `contact` on a car whose up direction is `up`; needs a contact point.
    static Impact ImpactOf(const Contact& contact, const Vec3& up);

    const std::string& MyName() const { return myName; }
    /// Index of the part knocked loose last by this car's own contacts.
    int Detached() const { return detach; }

    static void Describe(ComponentInfoBuilder<CarController>& d);

  protected:
    void OnCreated() override;
    void OnFirstRun() override;
    void OnPhysicsStep() override;
    void OnContact(const Contact& contact) override;

  private:
    bool TakesLayer(int layer) const;
    void ShowSparks(const Vec3& point) const;
    /// Louder the harder the hit, `speed` m/s of closing speed.
    void PlayCrash(float speed) const;
    void KnockPartLoose();
    void PushLooseParts();

    float minimumCollisionForce = 2.0f;  ///< m/s
    float minimumforcedetchmesh = 4.0f;  ///< m/s of impact
    int detach = 0;
    std::string myName = "s";
    /// Parts just knocked loose, with the car's velocity they take once their body exists.
    std::vector<std::pair<Ref<PhysicalBody>, Vec3>> looseParts_;
};

}  // namespace wf
