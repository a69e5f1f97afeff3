#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"

namespace wf {

/// A particle effect at its object while the object is shown (fires), or for one burst after
/// Play (muzzle flash, impact, sparks).
class EffectEmitter : public Component {
  public:
    /// Dust, snow and spray are weather: they drift over a wide patch about the emitter.
    enum Kind {
        kSmallFire = 0,
        kLargeFire = 1,
        kMuzzleFlash = 2,
        kImpact = 3,
        kSparks = 4,
        kDust = 5,
        kSnow = 6,
        kSpray = 7
    };

    int kind = kSmallFire;
    /// Seconds a burst lasts after Play; 0 keeps the effect running while shown.
    float burstSeconds = 0.0f;

    /// Starts the effect again from its beginning.
    void Play();
    /// Moves the effect's object to the world `point`, its forward turned onto `normal` (an
    /// impact off a surface), and starts it. A zero normal leaves the object's rotation as is.
    void PlayAt(const Vec3& point, const Vec3& normal);
    /// Game-clock second the effect last started.
    double StartedAt() const { return startedAt_; }
    /// Whether a burst is still running (always true for a running continuous effect).
    bool Running(double now) const;

    /// The shortest rotation that turns direction `from` onto direction `to` (neither need be
    /// normalised); identity when either is zero or not finite.
    static Quat Turn(const Vec3& from, const Vec3& to);
    /// A rotation whose forward (+z) is `normal`: how an effect faces away from a surface.
    static Quat Facing(const Vec3& normal) { return Turn(Vec3{0.0f, 0.0f, 1.0f}, normal); }
    /// The way an effect of `kind` standing at `rotation` throws its particles: muzzle flashes
    /// and impacts along their forward, everything else (fires, sparks) up.
    static Vec3 Throw(int kind, const Quat& rotation);

    static void Describe(ComponentInfoBuilder<EffectEmitter>& d);

  protected:
    void OnShown() override;

  private:
    double startedAt_ = 0.0;
};

}  // namespace wf
