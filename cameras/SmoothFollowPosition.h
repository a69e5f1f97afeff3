#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"

namespace wf {

class SceneObject;

/// Keeps its object `distance` behind its target along the world's backward axis (-z) at once,
/// and eases its height toward `height` above the target, late in each frame after whatever
/// moved the target. The object's own rotation is neither used nor changed. Distances are in
/// world units (metres).
class smoothFollowPosition : public Component {
  public:
    Ref<SceneObject> target;
    float distance = 0.0f;
    float height = 5.0f;
    /// Share of the remaining height closed per second of game time (1/s); 0 never moves it.
    float heightDamping = 0.0f;

    static void Describe(ComponentInfoBuilder<smoothFollowPosition>& d);

  protected:
    void OnLateFrame() override;
};

}  // namespace wf
