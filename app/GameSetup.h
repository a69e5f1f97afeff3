#pragma once

#include <string>

namespace wf {

class Engine;

/// Wires the engine's per-scene services (physics, match counters) the same way for the window
/// and for headless runs, registers the game's own services with the engine (MatchStats) and
/// registers the component classes.
void PrepareEngine(Engine& engine);

/// Installs the saved store from `path` ("" = the user's data folder) as the engine's store;
/// returns the path used.
std::string InstallSavedStore(Engine& engine, const std::string& path);

}  // namespace wf
