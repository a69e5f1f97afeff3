#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/ui/TextWidget.h"

namespace wf {

/// The player's speed on the HUD, either way of travel, in kilometres an hour.
class Speedometer : public Component {
  public:
    Ref<TextWidget> text;

    /// "0 km/h" for a car at rest; `metresPerSecond` is signed, the reading never is.
    static std::string Reading(float metresPerSecond);

    static void Describe(ComponentInfoBuilder<Speedometer>& d);

  protected:
    void OnFrame() override;
};

}  // namespace wf
