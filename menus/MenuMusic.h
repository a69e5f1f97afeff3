#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"

namespace wf {

class SceneObject;

/// Carries the menu music through every scene: when created it keeps its own object across
/// scene loads. The music exists once per run: a later copy (the menu scene loaded again) whose
/// object has the name of the kept one removes its own object before it makes a sound.
class MenuMusic : public Component {
  public:
    /// The music that plays for `music`: the kept one when `music` is a later copy on its way
    /// out, else `music` itself (settings that show or hide the music reach it through this).
    static SceneObject* ThatPlays(SceneObject* music);

    static void Describe(ComponentInfoBuilder<MenuMusic>& d);

  protected:
    void OnCreated() override;
};

}  // namespace wf
