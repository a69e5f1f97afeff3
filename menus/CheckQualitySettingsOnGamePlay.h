#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"

namespace wf {

class SceneObject;

/// In each arena and level scene: shows the scene's sound and music objects when the saved
/// "Sound" and "Music" are 0 (on), and hides them otherwise, from the first frame.
class CheckQualitySettingsOnGamePlay : public Component {
  public:
    Ref<SceneObject> directionalLight;  ///< held for the scene; nothing reads it
    Ref<SceneObject> soundSource;
    Ref<SceneObject> musicSource;

    static void Describe(ComponentInfoBuilder<CheckQualitySettingsOnGamePlay>& d);

  protected:
    void OnFirstRun() override;
};

}  // namespace wf
