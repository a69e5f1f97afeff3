#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"

namespace wf {

class SceneObject;

/// The arena theme page before the career's garage: each button saves its theme in "Mode" and
/// loads "vehicleSelection" in the background behind the loading indicator. The page it was
/// opened over is hidden while it shows, and comes back when it closes.
class ModeSelection : public Component {
  public:
    Ref<SceneObject> loading;      ///< loading indicator, hidden until a theme is chosen
    Ref<SceneObject> coveredPage;  ///< the page under this one (the mode list); may be empty
    bool isExit = false;           ///< held for the scene; nothing reads it

    /// Theme buttons: "SandStorm", "Frozen", "MUD".
    void SANDSTORM();
    void FROZEN();
    void MUD();

    static void Describe(ComponentInfoBuilder<ModeSelection>& d);

  protected:
    void OnShown() override;
    void OnHidden() override;
    void OnFirstRun() override;

  private:
    void Choose(const std::string& theme);
};

}  // namespace wf
