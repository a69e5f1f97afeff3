#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"

namespace wf {

class SceneObject;

/// The arena theme page before the career's garage: each button saves its theme in "Mode" and
/// loads "vehicleSelection" in the background behind the loading indicator.
class ModeSelection : public Component {
  public:
    Ref<SceneObject> loading;  ///< loading indicator, hidden until a theme is chosen
    bool isExit = false;       ///< held for the scene; nothing reads it

    /// Theme buttons: "SandStorm", "Frozen", "MUD".
    void SANDSTORM();
    void FROZEN();
    void MUD();

    static void Describe(ComponentInfoBuilder<ModeSelection>& d);

  protected:
    void OnFirstRun() override;

  private:
    void Choose(const std::string& theme);
};

}  // namespace wf
