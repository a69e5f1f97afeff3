#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"

namespace wf {

class SceneObject;

/// The on-screen arrow that points from the player's vehicle to the capture point.
class PlayerDirectionArrow : public Component {
  public:
    Ref<SceneObject>
        arrow;  ///< the arrow's interface rectangle object; only its rotation is driven
    Ref<SceneObject> player;  ///< set by the player's vehicle when it starts
    Ref<SceneObject> target;  ///< the capture point

    static void Describe(ComponentInfoBuilder<PlayerDirectionArrow>& d);

    /// Degrees about the screen's z axis for a target at `local` in the player's own frame.
    static float ArrowRoll(const Vec3& local);

  protected:
    void OnShown() override;
    void OnFrame() override;
    void OnHidden() override;
};

}  // namespace wf
