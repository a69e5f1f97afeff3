#pragma once

// The class is `rotate`, beside `Rotate`: its files take another name so that the two pairs do
// not collide on a file system that ignores case.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"

namespace wf {

/// Spins its object about its own x, y and z axes, late in each frame (after whatever moved
/// the object this frame).
class rotate : public Component {
  public:
    Vec3 axis{0.0f};  ///< degrees per second of game time about the object's own x, y and z

    static void Describe(ComponentInfoBuilder<rotate>& d);

  protected:
    void OnLateFrame() override;
};

}  // namespace wf
