#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/ui/UiRect.h"

namespace wf {

class SceneObject;

/// A red vignette over the screen's edges for a moment each time the player's car loses health.
class DamageFlash : public Component {
  public:
    Ref<UiRect> vignette;  ///< its opacity is driven; its images give the colour and shape
    float seconds = 0.4f;  ///< how long one flash takes to fade out, game seconds

    /// Opacity `sinceHit` game seconds after a hit: 1 at the hit, falling to 0 at `seconds`.
    static float OpacityAt(float sinceHit, float seconds);

    static void Describe(ComponentInfoBuilder<DamageFlash>& d);

  protected:
    void OnFrame() override;

  private:
    Ref<SceneObject> car_;
    int health_ = 0;
    float sinceHit_ = 1e9f;
};

}  // namespace wf
