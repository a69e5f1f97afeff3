#pragma once

#include "battle/MatchEndDialog.h"

namespace wf {

/// The Capture The Flag end dialog: reads CTFManager, whose totalPlayers is its own value, not
/// the car count.
class CTFEndDialog : public MatchEndDialog {
  public:
    static void Describe(ComponentInfoBuilder<CTFEndDialog>& d);

  protected:
    TeamMatchManager* Manager() const override;
};

}  // namespace wf
