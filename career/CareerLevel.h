#pragma once

#include <string>

namespace wf {

class SavedStore;

/// The career's ten levels, 0 to 9 inside the game and 1 to 10 on screen. Saved progress is
/// read through here so that a level index from an old or damaged save is always one of the
/// ten buttons and the ten mission rows.
class CareerLevel {
  public:
    static constexpr int kLevels = 10;
    static constexpr int kLast = kLevels - 1;

    /// `saved` put into 0..9.
    static int Clamp(long long saved);
    /// Saved "Level" put into 0..9; logs (naming `who`) when the saved value was outside.
    static int Saved(const SavedStore& store, const std::string& who);
    /// True when a level follows `level` (0..8).
    static bool HasNext(int level) { return level < kLast; }
};

}  // namespace wf
