#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/time/Routine.h"
#include "platform/tween/Easing.h"

namespace wf {

class SceneObject;

/// The main menu's entry animation, replayed at every entry: 0.3 s after the menu first runs
/// the header slides home (0.45 s, elastic), 0.5 s later the button columns follow one pair
/// every 0.1 s. The waits are game time; the slides ignore the time scale.
class MainMenuAnimationHolder : public Component {
  public:
    /// Interface rectangles placed off their place; each slides to anchored (0, 0).
    std::vector<Ref<SceneObject>> objects_Right;
    /// At least as many as objects_Right: entry i arrives with entry i of objects_Right.
    std::vector<Ref<SceneObject>> objects_Left;
    std::vector<Ref<SceneObject>> headerObjects;

    static void Describe(ComponentInfoBuilder<MainMenuAnimationHolder>& d);

  protected:
    void OnFirstRun() override;

  private:
    Routine Entry();
    void SlideHome(const Ref<SceneObject>& object, float seconds, Ease ease);
    /// "" when every entry is an interface rectangle and the left column is long enough.
    std::string CheckColumns() const;
};

}  // namespace wf
