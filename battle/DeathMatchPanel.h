#pragma once

#include "battle/ModeSetupPanel.h"

namespace wf {

/// Death Match: `player` is the size of each of the two teams.
class DeathMatchPanel : public ModeSetupPanel {
  public:
    static void Describe(ComponentInfoBuilder<DeathMatchPanel>& d);

  protected:
    bool TwoTeams() const override { return true; }
};

}  // namespace wf
