#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/SimOptions.h"

namespace wf {

/// A match played in a window, as `wreckfield play` takes it.
struct PlayOptions {
    /// The match itself, shared with `sim` (its json flag is not used here).
    SimOptions match;
    int width = 1280;  ///< window points
    int height = 720;
    bool fullscreen = false;
    /// On-screen controls even without a touch screen (they work with the mouse).
    bool touchControls = false;
    /// Game-time second and PNG path of each screenshot.
    std::vector<std::pair<double, std::string>> screenshots;
    /// Game-time second at which the run ends; none: when the window is closed.
    std::optional<double> quitAt;
    std::string dumpUiPath;  ///< the interface tree as JSON, written at the end
    std::string scriptPath;  ///< timed input events (see InputScript)
    std::string statsPath;   ///< frame counts and what was drawn, as JSON, written at the end
};

}  // namespace wf
