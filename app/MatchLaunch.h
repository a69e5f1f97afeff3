#pragma once

#include <memory>
#include <string>

#include "app/SimOptions.h"

namespace wf {

class Engine;

/// The one way into a match, for the window, the headless runner and the benchmarks: the match
/// options go into a fresh match setup, an engine is built and prepared with its random numbers
/// seeded and its saved store installed, the scene list is read and "GamePlay" is opened, as the
/// menus would leave things before loading it.
class MatchLaunch {
  public:
    explicit MatchLaunch(SimOptions match) : match_(std::move(match)) {}

    /// Progress lives in memory and goes with the engine, instead of the file at the options'
    /// save path ("" is the user's data folder): for runs that must not touch a player's save.
    MatchLaunch& KeepProgressInMemory() {
        memoryStore_ = true;
        return *this;
    }
    /// Nobody holds the controls: every car the player is given drives itself like a teammate.
    MatchLaunch& WithAutopilot() {
        autopilot_ = true;
        return *this;
    }

    /// Everything short of opening the match, so a runner can add its own hooks first. nullptr
    /// with a message in *error when the scene list cannot be read.
    std::unique_ptr<Engine> Prepare(std::string* error) const;
    /// Opens "GamePlay" in an engine from Prepare; false with the loader's message.
    static bool OpenMatch(Engine& engine, std::string* error);
    /// Prepare, then OpenMatch: the engine with the match open, or nullptr with a message.
    std::unique_ptr<Engine> Open(std::string* error) const;

  private:
    void ApplyMatchSetup() const;

    SimOptions match_;
    bool memoryStore_ = false;
    bool autopilot_ = false;
};

}  // namespace wf
