#pragma once

#include "battle/MatchEndDialog.h"

namespace wf {

/// The Free For All end dialog: reads FFAManager, shows only the player's score, and has no
/// draw: below 10 points the match is lost; from 10 a fair coin decides between victory and a
/// loss that pays 1000.
class FFAEndDialog : public MatchEndDialog {
  public:
    static void Describe(ComponentInfoBuilder<FFAEndDialog>& d);

  protected:
    TeamMatchManager* Manager() const override;
    void ShowScores(const TeamMatchManager& manager) override;
    Verdict Decide(const TeamMatchManager& manager) const override;
};

}  // namespace wf
