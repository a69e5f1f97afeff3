#pragma once

#include "battle/MatchEndDialog.h"

namespace wf {

/// The Death Match end dialog: reads DMManager, whose totalPlayers is the match's car count.
class DMMEndDialog : public MatchEndDialog {
  public:
    static void Describe(ComponentInfoBuilder<DMMEndDialog>& d);

  protected:
    TeamMatchManager* Manager() const override;
};

}  // namespace wf
