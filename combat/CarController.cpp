#include "combat/CarController.h"

#include "battle/CTFManager.h"
#include "battle/PlayerDirectionArrow.h"
#include "combat/AICarController.h"
#include "combat/HealthPlayer.h"
#include "menus/AutoDestroy.h"
#include "platform/audio/ImpactSound.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Contact.h"
#include "platform/scene/SceneObject.h"
#include "platform/visual/EffectEmitter.h"
#include "platform/visual/MeshHolder.h"
#include "state/CustomGameManager.h"

namespace wf {

namespace {

constexpr float kPartMass = 40.0f;  // kilograms: light enough to tumble away from the car

bool DamagesAcross(const std::string& mode, const std::string& own, const std::string& other) {
    if (mode == modes::kDeathMatch || mode == modes::kCaptureTheFlag) {
        return (own == tags::kMyCars && other == tags::kEnemyCars) ||
               (own == tags::kEnemyCars && other == tags::kMyCars);
    }
    if (mode == modes::kFreeForAll) return other == tags::kEnemyCars;
    return false;
}

}  // namespace

CarController::Impact CarController::ImpactOf(const Contact& contact, const Vec3& up) {
    const Vec3 n = contact.points.front().normal;
    Impact impact;
    impact.velocity = contact.relativeVelocity * (1.0f - std::abs(glm::dot(up, n)));
    const float speed = glm::length(impact.velocity);
    // A purely vertical touch leaves no impact velocity and no direction to measure against.
    impact.cosine = speed > 0.0f ? std::abs(glm::dot(n, impact.velocity / speed)) : 0.0f;
    return impact;
}

void CarController::OnCreated() {
    Owner().tag = tags::kPlayer;
    rigid = Owner().Get<PhysicalBody>();
    deformableMeshFilters.clear();
    if (SceneObject* parts = Owner().FindChild("Parts")) {
        for (SceneObject* part : parts->Children()) deformableMeshFilters.emplace_back(part);
    }
}

void CarController::OnFirstRun() {
    if (Owner().Get<AICarController>()) return;
    Log::Line("CC");
    myName = kPlayerAttackerName;
    CTFManager* ctf = CTFManager::Instance.Get();
    if (!ctf) return;
    if (PlayerDirectionArrow* arrow = ctf->pDA.Get()) {
        arrow->player = &Owner();
        arrow->Owner().SetActive(true);
    } else {
        Log::Line(Owner().Path() + ": the Capture The Flag manager has no direction arrow");
    }
}

void CarController::OnPhysicsStep() {
    PushLooseParts();
}

bool CarController::TakesLayer(int layer) const {
    const auto bit = 1u << static_cast<unsigned>(layer & 31);
    return (static_cast<std::uint32_t>(damageFilter) & bit) != 0;
}

void CarController::OnContact(const Contact& contact) {
    if (contact.points.empty() || glm::length(contact.relativeVelocity) < minimumCollisionForce)
        return;
    if (!useDamage || !contact.other || !TakesLayer(contact.other->layer)) return;
    ShowSparks(contact.points.front().point);
    const Impact impact = ImpactOf(contact, Owner().placement.Up());
    // A career level is no battle, whatever mode the last battle left in the setup: its enemies
    // fall to the weapon, and only the computer drivers' own rams (AICarController) still hurt.
    const CustomGameManager& setup = CustomGameManager::Instance();
    const std::string mode = setup.career ? std::string() : setup.battleMode;
    if (DamagesAcross(mode, Owner().tag, contact.other->tag)) {
        CalculateDamage(impact.velocity, impact.cosine, contact);
    }
    PlayCrash(glm::length(contact.relativeVelocity));
}

void CarController::CalculateDamage(const Vec3& velocity, float cosine, const Contact& contact) {
    // A contact arrives after the step resolved it, when the hitting car has already lost its
    // speed: the ram is as fast as the car came into that step.
    const float s = rigid ? glm::length(rigid->VelocityBeforeStep()) : 0.0f;
    if (s > minimumCollisionForce && contact.other) {
        if (HealthPlayer* health = contact.other->Get<HealthPlayer>()) {
            health->ApplyDamagPlayer(s, myName);
        } else {
            Log::Line(contact.other->Path() + ": rammed but carries no HealthPlayer");
        }
    }
    const float impact = glm::length(velocity);
    if (impact * cosine >= minimumCollisionForce && impact >= minimumforcedetchmesh)
        KnockPartLoose();
}

void CarController::KnockPartLoose() {
    const int k = static_cast<int>(deformableMeshFilters.size());
    if (detach >= k) detach = 0;
    ++detach;
    if (detach < k) DetachPart(detach);
}

void CarController::DetachPart(int index) {
    if (index < 0 || index >= static_cast<int>(deformableMeshFilters.size())) return;
    SceneObject* part = deformableMeshFilters[static_cast<std::size_t>(index)].Get();
    if (!part || !part->Parent()) return;
    // Off the car first: a collider added below the car's body would join the chassis.
    part->SetParent(nullptr, true);
    auto* body = part->Get<PhysicalBody>();
    if (!body) {
        body = part->Add<PhysicalBody>();
        body->mass = kPartMass;
    }
    auto* box = part->Add<BoxCollider>();
    if (const auto* mesh = part->Get<MeshHolder>()) {
        box->size = mesh->size;
        box->center = mesh->offset;
    }
    looseParts_.emplace_back(body, rigid ? rigid->Velocity() : Vec3{0.0f});
    // Debris that stayed would pile up where cars meet and respawn, and beach the cars on it.
    if (!part->Get<AutoDestroy>()) part->Add<AutoDestroy>();
}

// A new body exists only from the physics step after it was asked for.
void CarController::PushLooseParts() {
    std::erase_if(looseParts_, [](const std::pair<Ref<PhysicalBody>, Vec3>& loose) {
        PhysicalBody* body = loose.first.Get();
        if (!body) return true;
        if (body->Id() == 0) return false;
        body->SetVelocity(loose.second);
        return true;
    });
}

void CarController::ShowSparks(const Vec3& point) const {
    SceneObject* sparks = Owner().FindChild("Sparks");
    auto* effect = sparks ? sparks->Get<EffectEmitter>() : nullptr;
    if (!effect) return;
    sparks->placement.SetPosition(point);
    effect->Play();
}

void CarController::PlayCrash(float speed) const {
    SceneObject* crash = Owner().FindChild("CrashSound");
    if (auto* sound = crash ? crash->Get<SoundSource>() : nullptr)
        sound->PlayOneShot("crash", ImpactSound::VolumeAt(speed, minimumCollisionForce));
}

void CarController::Describe(ComponentInfoBuilder<CarController>& d) {
    d.Name("CarController");
    d.Field("rigid", &CarController::rigid);
    d.Field("useDamage", &CarController::useDamage);
    d.Field("damageFilter", &CarController::damageFilter);
}

}  // namespace wf
