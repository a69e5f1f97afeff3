#pragma once

#include <cstdint>
#include <string>

#include "state/CustomGameManager.h"

namespace wf {

/// The longest match the command line accepts, in seconds (10 h): the match clock is tested to
/// end within a frame of its time up to here.
inline constexpr float kMaxMatchSeconds = 36000.0f;

/// A match as the menus would set it up. What is not given is what a match opened without the
/// menus plays: the match setup's values at the start of a run.
struct SimOptions {
    /// "DeathMatch", "CaptureTheFlag" or "FreeForAll".
    std::string mode = CustomGameManager{}.battleMode;
    /// DM/CTF: both teams with the player; FFA: opponents.
    int cars = CustomGameManager{}.totalPlayers;
    /// Seconds of game time, above 0 up to kMaxMatchSeconds.
    float time = CustomGameManager{}.matchTime;
    /// The player's vehicle index in the showroom list.
    int vehicle = CustomGameManager{}.playerCarIndex;
    std::uint64_t seed = 1;
    /// A career level as the player sees it, 1 to 10, played instead of a battle; 0 for a battle.
    /// `vehicle` then names the garage's car (0 to 9), which must be owned to be driven.
    int careerLevel = 0;
    /// How a career level is left: "dialog" (the outcome dialog) or "resultScene" (the results
    /// button, as soon as the level is over, to the result scene "GameOver").
    std::string careerEnd = "dialog";
    std::string savePath;  ///< empty: the user's own saved store
    bool json = false;
    std::string assetsDir;
    /// `sim` only: the follow camera's figures as JSON, written at the end; empty: none, and
    /// the camera is left off.
    std::string statsPath;
};

}  // namespace wf
