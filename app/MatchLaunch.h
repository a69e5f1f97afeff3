#pragma once

#include <memory>
#include <string>

#include "app/SimOptions.h"

namespace wf {

class Engine;
class SceneObject;

/// The one way into a run, for the window, the headless runner and the benchmarks: a fresh match
/// setup, an engine built and prepared with its random numbers seeded and its saved store
/// installed, the scene list read, then the start opened. The start is "GamePlay" with the
/// match options written into the setup, as the menus would leave things before loading it (for
/// a career level also its saved "Level" and the garage's car, as level selection leaves them); or,
/// for a run that begins as the game does, the first scene of the list with the setup as a run
/// starts it.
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

    /// Starts at the first scene of the list (the main menu) instead of "GamePlay"; of the match
    /// options only the seed, the save and the assets count.
    MatchLaunch& AtFirstScene() {
        firstScene_ = true;
        return *this;
    }

    /// Everything short of opening the match, so a runner can add its own hooks first. nullptr
    /// with a message in *error when the scene list cannot be read.
    std::unique_ptr<Engine> Prepare(std::string* error) const;
    /// Lets `car` drive itself; what WithAutopilot does to every car the player is given, for a
    /// runner that listens for those cars itself.
    static void GiveAutopilot(SceneObject& car);
    /// Opens "GamePlay" in an engine from Prepare; false with the loader's message.
    static bool OpenMatch(Engine& engine, std::string* error);
    /// Opens the first scene of the list in an engine from Prepare; false with a message.
    static bool OpenFirstScene(Engine& engine, std::string* error);
    /// Opens this launch's start (OpenMatch or OpenFirstScene) in an engine from Prepare.
    bool OpenStart(Engine& engine, std::string* error) const;
    /// Prepare, then OpenStart: the engine with its start open, or nullptr with a message.
    std::unique_ptr<Engine> Open(std::string* error) const;

  private:
    void ApplyMatchSetup() const;

    SimOptions match_;
    bool memoryStore_ = false;
    bool autopilot_ = false;
    bool firstScene_ = false;
};

}  // namespace wf
