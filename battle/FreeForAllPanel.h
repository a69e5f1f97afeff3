#pragma once

#include "battle/ModeSetupPanel.h"

namespace wf {

/// Free For All: `player` is the whole field of opponents.
class FreeForAllPanel : public ModeSetupPanel {
  public:
    static void Describe(ComponentInfoBuilder<FreeForAllPanel>& d);

  protected:
    bool TwoTeams() const override { return false; }
};

}  // namespace wf
