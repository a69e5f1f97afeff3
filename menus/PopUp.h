#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/ui/TextWidget.h"

namespace wf {

class SceneObject;

/// A pop-up that opens its panel with the scene's text each time its object is shown.
class PopUp : public Component {
  public:
    Ref<SceneObject> pop_up_panel;
    std::string text_to_show;  ///< the message, set in the scene
    Ref<TextWidget> pop_up_text;

    static void Describe(ComponentInfoBuilder<PopUp>& d);

  protected:
    void OnShown() override;
};

}  // namespace wf
