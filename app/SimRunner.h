#pragma once

#include <nlohmann/json.hpp>

#include "app/SimOptions.h"
#include "platform/vehicles/CameraWatch.h"

namespace wf {

class Engine;

/// Runs a match with no window, every car computer-driven (the player's by an autopilot), with
/// a fixed frame time of 1/60 s, and reports what happened.
class SimRunner {
  public:
    explicit SimRunner(SimOptions options) : options_(std::move(options)) {}

    /// Runs the match; false with a message when it could not start.
    bool Run(std::string* error);
    const nlohmann::json& Summary() const { return summary_; }
    /// Why the match did not end (its clock never ran out); empty when it did.
    const std::string& Failure() const { return failure_; }

  private:
    /// A career level's run: what the level asked and how it ended.
    struct CareerRun {
        int vehicle = 0;
        int enemies = 0;
        int chasepoints = 0;
        float matchTime = 0.0f;
        const char* outcome = nullptr;  ///< "LevelComplete" or "LevelFailed"; nullptr: no end
        int destroyed = 0;
        int checkPoints = 0;
        int shots = 0;
        int hits = 0;
        long long reward = 0;
    };

    bool RunCareer(Engine& engine);
    /// Plays the level until the way out that the options name has been taken.
    void RunCareerFrames(Engine& engine, CareerRun& run);
    /// The level's end as the dialog saw it, once a dialog has opened; false before.
    static bool TakeDialog(Engine& engine, CareerRun& run);
    void ReportCareer(Engine& engine, const CareerRun& run, long long cashBefore,
                      int unlockedBefore);

    /// Runs to the end of the match, or until the stall guard gives up on it (Failure() says
    /// so); returns the wall seconds spent in the engine's frames.
    double RunFrames(Engine& engine);
    void Report(Engine& engine, double wallSeconds, long long takeDownsBefore,
                long long cashBefore);
    nlohmann::json Roster(Engine& engine) const;
    /// The camera's figures to the --stats file; false with a message when it cannot be written.
    bool WriteStats(std::string* error) const;

    SimOptions options_;
    nlohmann::json summary_;
    double longestStuck_ = 0.0;
    double wallSeconds_ = 0.0;
    int carsSpawned_ = 0;  ///< counted as --cars counts them, once the match has started
    std::string failure_;
    CameraWatch camera_;
};

}  // namespace wf
