#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/visual/SharedMaterial.h"

namespace wf {

/// Scrolls the main texture of its object's shared material with game time. The material is
/// shared, so every object drawn with it scrolls together, in step.
class UVScroll : public Component {
  public:
    float scrollSpeedX = 0.1f;  ///< texture widths per second of game time
    float scrollSpeedY = 0.1f;  ///< texture heights per second of game time

    static void Describe(ComponentInfoBuilder<UVScroll>& d);

  protected:
    void OnFirstRun() override;
    void OnFrame() override;

  private:
    Ref<SharedMaterial> material_;
};

}  // namespace wf
