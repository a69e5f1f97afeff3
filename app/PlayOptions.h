#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/SimOptions.h"

namespace wf {

/// A run in a window: a match as `wreckfield play` takes it, or the game from its main menu as
/// plain `wreckfield` starts it.
struct PlayOptions {
    /// The match itself, shared with `sim` (its json flag is not used here). From the main menu
    /// only its seed, save and assets count.
    SimOptions match;
    /// Start at the first scene of the list (the main menu) instead of in a match.
    bool atFirstScene = false;
    int width = 1280;  ///< window points
    int height = 720;
    bool fullscreen = false;
    /// On-screen controls even without a touch screen (they work with the mouse).
    bool touchControls = false;
    /// The player's car drives itself as in `sim` (and fires, in a career level).
    bool autopilot = false;
    /// Game-time second and PNG path of each screenshot.
    std::vector<std::pair<double, std::string>> screenshots;
    /// The same on the unscaled clock, which runs on behind a dialog that stops the game.
    std::vector<std::pair<double, std::string>> realScreenshots;
    /// Game-time second at which the run ends; none: when the window is closed.
    std::optional<double> quitAt;
    std::string dumpUiPath;  ///< the interface tree as JSON, written at the end
    std::string scriptPath;  ///< timed input events (see InputScript)
    /// Frame counts, what was drawn and the scenes opened, as JSON, written at the end.
    std::string statsPath;
};

}  // namespace wf
