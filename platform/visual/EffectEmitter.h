#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"

namespace wf {

/// A particle effect at its object while the object is shown (fires), or for one burst after
/// Play (muzzle flash, impact, sparks).
class EffectEmitter : public Component {
  public:
    enum Kind { kSmallFire = 0, kLargeFire = 1, kMuzzleFlash = 2, kImpact = 3, kSparks = 4 };

    int kind = kSmallFire;
    /// Seconds a burst lasts after Play; 0 keeps the effect running while shown.
    float burstSeconds = 0.0f;

    /// Starts the effect again from its beginning.
    void Play();
    /// Game-clock second the effect last started.
    double StartedAt() const { return startedAt_; }
    /// Whether a burst is still running (always true for a running continuous effect).
    bool Running(double now) const;

    static void Describe(ComponentInfoBuilder<EffectEmitter>& d);

  protected:
    void OnShown() override;

  private:
    double startedAt_ = 0.0;
};

}  // namespace wf
