#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"

namespace wf {

/// A button's way back to the build's first scene.
class MiniGameIndex : public Component {
  public:
    /// Loads the scene of build index 0 at the end of this frame (bound to a button).
    void LoadScene();

    static void Describe(ComponentInfoBuilder<MiniGameIndex>& d);
};

}  // namespace wf
