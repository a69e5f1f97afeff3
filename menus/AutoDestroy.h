#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"

namespace wf {

/// Removes its object a while after the object is shown (effects, debris).
class AutoDestroy : public Component {
  public:
    float destoryTime = 5.0f;  ///< seconds of game time after each showing

    /// Removes the object now (the delayed call scheduled when it was shown).
    void DestroyObject();

    static void Describe(ComponentInfoBuilder<AutoDestroy>& d);

  protected:
    void OnShown() override;
};

}  // namespace wf
