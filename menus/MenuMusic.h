#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"

namespace wf {

/// Carries the menu music through every scene: when created it keeps its own object across
/// scene loads. The music exists once per run: a later copy (the menu scene loaded again) whose
/// object has the name of the kept one removes its own object before it makes a sound.
class MenuMusic : public Component {
  public:
    static void Describe(ComponentInfoBuilder<MenuMusic>& d);

  protected:
    void OnCreated() override;
};

}  // namespace wf
