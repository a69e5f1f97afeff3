#pragma once

#include <string>
#include <string_view>

namespace wf {

/// The kinds of analytics event the game reports.
enum class AnalyticsEvent { LevelStarted, LevelCompleted, LevelFailed };

/// The analytics layer: every event is one log line and, once the app has named a file (next
/// to the saved store), one JSON line appended to it. It never blocks or fails a game action:
/// a write that fails costs one log line and the game carries on.
class Analytics {
  public:
    /// Records one event with its two texts ("Pause_panel", "Paused"); the kind is written as
    /// "LevelStarted", "LevelCompleted" or "LevelFailed".
    static void Record(AnalyticsEvent kind, std::string_view first, std::string_view second);

    /// Where events are appended from now on; "" (the default) keeps them in the log only.
    static void SetFile(std::string path);
};

}  // namespace wf
