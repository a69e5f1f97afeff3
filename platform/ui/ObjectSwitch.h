#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"

namespace wf {

class SceneObject;

/// Shows or hides another scene object, for buttons that open a dialog by showing its object
/// (the match's pause button).
class ObjectSwitch : public Component {
  public:
    Ref<SceneObject> target;

    /// Shows the target; bound to a button.
    void Show();
    /// Hides the target; bound to a button.
    void Hide();

    static void Describe(ComponentInfoBuilder<ObjectSwitch>& d);

  private:
    void Switch(bool active);
};

}  // namespace wf
