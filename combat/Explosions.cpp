/*
 * Fires the weapon as an instant ray instead of a flying projectile. Fire casts from the muzzle,
 * draws the laser to the end point, plays flash and sound, and passes a hit to Impact for the
 * spark, damage and push. The laser is one reused object that a delayed DestroyLaser hides again.
 * OnFirstRun must have found the muzzle before a shot can go off.
 */
#include "combat/Explosions.h"

#include <optional>
#include <string>

#include "combat/HealthPlayer.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/GameAudio.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicalBody.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/visual/EffectEmitter.h"
#include "state/CustomGameManager.h"

namespace wf {

Ref<Explosions> Explosions::exp_ins;

namespace {

constexpr float kLaserSeconds = 0.1f;

Ref<SceneObject> ChildOf(const SceneObject& weapon, std::size_t index, const char* role) {
    SceneObject* child = weapon.Child(index);
    if (!child)
        Log::Line(weapon.Path() + ": no child " + std::to_string(index) + " for the " + role);
    return child;
}

}  // namespace

void Explosions::OnFirstRun() {
    exp_ins = this;
    // Muzzle and flash are taken by child position, so the order of the weapon's children matters.
    // A missing child overwrites the scene's value with null.
    FirePoint = ChildOf(Owner(), 1, "muzzle");
    gunBlaz = ChildOf(Owner(), 2, "muzzle flash");
}

void Explosions::Fire() {
    const SceneObject* muzzle = FirePoint.Get();
    if (!muzzle) {
        Log::Line(Owner().Path() + ": no muzzle; the shot is not fired");
        return;
    }
    // Counted only once a muzzle is known, so a refused shot does not show up in the total.
    ++shots_;
    const Vec3 origin = muzzle->placement.Position();
    const Vec3 forward = muzzle->placement.Forward();
    const PhysicsScene* physics = PhysicsScene::Of(GetScene());
    // With no physics scene the shot counts as a miss, and the laser is drawn to full range.
    const std::optional<SceneRayHit> hit =
        physics ? physics->RayCast(origin, forward, rang) : std::nullopt;
    ShowLaser(origin, hit ? hit->point : origin + forward * rang);
    FlashMuzzle();
    if (AudioMixer* mixer = GameAudio::MixerIn(GetScene()))
        mixer->Play(ClipSynth::Find("laser"), shotVolume, false);
    if (hit) Impact(*hit);
    After(kLaserSeconds, "DestroyLaser");
}

void Explosions::ShowLaser(const Vec3& from, const Vec3& to) const {
    LineWidget* laser = laserLineNew.Get();
    if (!laser) return;
    // The line runs from the muzzle to where the shot ended, wherever the car has driven.
    laser->from = from;
    laser->to = to;
    laser->Owner().SetActive(true);
}

void Explosions::FlashMuzzle() const {
    if (SceneObject* flash = gunBlaz.Get())
        if (EffectEmitter* effect = flash->Get<EffectEmitter>()) effect->Play();
}

void Explosions::Impact(const SceneRayHit& hit) {
    // Bullet is the template for the spark at the hit point; each hit gets its own clone, turned
    // to face along the surface normal.
    if (const SceneObject* effect = Bullet.Get()) {
        SceneObject& spark =
            GetScene().Clone(*effect, hit.point, EffectEmitter::Facing(hit.normal));
        if (EffectEmitter* burst = spark.Get<EffectEmitter>()) burst->Play();
    }
    // The body's object is preferred, because the collider struck may belong to a part below the
    // car while the health is looked up on one object only. Something without a body can still be
    // damaged through its collider.
    SceneObject* target = hit.body ? hit.body : hit.collider;
    if (!target) return;
    Log::Line(target->name);
    if (HealthPlayer* health = target->Get<HealthPlayer>()) {
        // Hits on scenery raise only the shot count: three shots with one into a wall give 3 shots
        // and 2 hits.
        ++hits_;
        // CarController gives the player's own car this same name, so shots and rams are credited
        // to one attacker.
        health->ApplyDamagPlayer(Damage, kPlayerAttackerName);
    }
    if (hit.body) {
        if (PhysicalBody* body = hit.body->Get<PhysicalBody>()) {
            // The normal points out of the surface, so its negative pushes the target away from
            // the shot.
            body->AddForce(-hit.normal * impactForce);
            Log::Line("get rigibody of car");
        }
    }
}

void Explosions::DestroyLaser() {
    if (LineWidget* laser = laserLineNew.Get()) laser->Owner().SetActive(false);
}

void Explosions::Describe(ComponentInfoBuilder<Explosions>& d) {
    d.Name("Explosions");
    d.Field("FirePoint", &Explosions::FirePoint);
    d.Field("gunBlaz", &Explosions::gunBlaz);
    d.Field("Bullet", &Explosions::Bullet);
    d.Field("force", &Explosions::force);
    d.Field("rang", &Explosions::rang);
    d.Field("impactForce", &Explosions::impactForce);
    d.Field("Damage", &Explosions::Damage);
    d.Field("direction", &Explosions::direction);
    d.Field("laserLineNew", &Explosions::laserLineNew);
    d.Operation("Fire", &Explosions::Fire);
    d.Operation("DestroyLaser", &Explosions::DestroyLaser);
}

}  // namespace wf
