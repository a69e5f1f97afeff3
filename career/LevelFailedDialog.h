#pragma once

#include "career/CareerDialog.h"

namespace wf {

/// The dialog of a lost level: pays for what was destroyed (no mission reward) and stops the
/// game behind it. It has no way on to the next level.
class LevelFailedDialog : public CareerDialog {
  public:
    void ReStart() override;
    /// Does nothing: a lost level does not lead on.
    void Next() override {}

    static void Describe(ComponentInfoBuilder<LevelFailedDialog>& d);

  protected:
    void Announce(SavedStore& store) override;
    long long Bonus() const override { return 0; }
    const char* Context() const override { return "Game_over"; }
};

}  // namespace wf
