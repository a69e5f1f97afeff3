#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/ui/LineWidget.h"

namespace wf {

class SceneObject;
struct SceneRayHit;

/// The player's hit-scan gun: each Fire casts a ray from the muzzle, leaves an impact effect
/// where it hits, takes health from a car there (credited to the player) and pushes a body
/// away; the laser shows for 0.1 s with its zap, and the muzzle flashes.
class Explosions : public Component {
  public:
    /// The weapon that ran last; the fire button fires this one.
    static Ref<Explosions> exp_ins;

    Ref<SceneObject> FirePoint;    ///< the muzzle (child 1); the ray runs along its forward
    Ref<SceneObject> gunBlaz;      ///< carries the muzzle flash (child 2)
    Ref<SceneObject> Bullet;       ///< impact effect template, cloned facing away from the hit
    float force = 0.0f;            ///< no rule reads it
    float rang = 100.0f;           ///< world metres the ray reaches
    float shotVolume = 0.6f;       ///< 0..1 under the global volume: the laser's zap at each shot
    float impactForce = 1000.0f;   ///< newtons over one physics step, into the hit surface
    float Damage = 10.0f;          ///< health taken from a hit car
    Vec3 direction{0.0f};          ///< no rule reads it
    Ref<LineWidget> laserLineNew;  ///< the laser; hidden between shots

    /// One shot. Called by GameManager's shot (the fire button).
    void Fire();
    /// Hides the laser; the delayed call 0.1 s (game time) after each shot.
    void DestroyLaser();

    /// Shots fired by this weapon, and of them those that hit a car (one with HealthPlayer).
    int Shots() const { return shots_; }
    int Hits() const { return hits_; }

    static void Describe(ComponentInfoBuilder<Explosions>& d);

  protected:
    void OnFirstRun() override;

  private:
    void ShowLaser(const Vec3& from, const Vec3& to) const;
    void FlashMuzzle() const;
    void Impact(const SceneRayHit& hit);

    int shots_ = 0;
    int hits_ = 0;
};

}  // namespace wf
