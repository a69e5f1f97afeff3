#pragma once

#include <string>

namespace wf {

class Engine;

/// Wires the engine's per-scene services (physics, match counters) the same way for the window
/// and for headless runs, and registers the component classes.
void PrepareEngine(Engine& engine);

/// Installs the saved store from `path` ("" = the user's data folder); returns the path used.
std::string InstallSavedStore(const std::string& path);

}  // namespace wf
