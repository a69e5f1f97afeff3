#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"

namespace wf {

/// Wires the button on its own object to the advertising layer's more-games page when it first
/// runs.
class MoreGames : public Component {
  public:
    Ref<Button> MoreAppsButton;  ///< the button on this object, taken when it first runs

    static void Describe(ComponentInfoBuilder<MoreGames>& d);

  protected:
    void OnFirstRun() override;
};

}  // namespace wf
