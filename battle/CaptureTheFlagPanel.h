#pragma once

#include "battle/ModeSetupPanel.h"

namespace wf {

/// Capture The Flag: `player` is the size of each of the two teams.
class CaptureTheFlagPanel : public ModeSetupPanel {
  public:
    static void Describe(ComponentInfoBuilder<CaptureTheFlagPanel>& d);

  protected:
    bool TwoTeams() const override { return true; }
};

}  // namespace wf
