#pragma once

#include "career/CareerDialog.h"

namespace wf {

/// The dialog of a won level: unlocks the next level when this was the newest, pays the cars,
/// the checkpoints and the mission reward, and stops the game behind it.
class LevelCompleteDialog : public CareerDialog {
  public:
    /// Opens the next level when the saved "Level" is the highest unlocked one; replaying an
    /// earlier level unlocks nothing. Shared with the result scene.
    static void UnlockNextLevel(SavedStore& store);

    /// Runs at normal speed again and goes to level selection.
    void Next() override;

    static void Describe(ComponentInfoBuilder<LevelCompleteDialog>& d);

  protected:
    void Announce(SavedStore& store) override;
    long long Bonus() const override;
    const char* Context() const override { return "Game_Complete"; }
};

}  // namespace wf
