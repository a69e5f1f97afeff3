#pragma once

#include <cstdint>
#include <string>

namespace wf {

/// The longest match the command line accepts, in seconds (10 h): the match clock is tested to
/// end within a frame of its time up to here.
inline constexpr float kMaxMatchSeconds = 36000.0f;

/// A headless match as the menus would set it up.
struct SimOptions {
    std::string mode = "DeathMatch";  ///< "DeathMatch", "CaptureTheFlag" or "FreeForAll"
    int cars = 6;                     ///< DM/CTF: both teams with the player; FFA: opponents
    float time = 100.0f;              ///< seconds of game time, above 0 up to kMaxMatchSeconds
    int vehicle = 2;                  ///< the player's vehicle index in the showroom list
    std::uint64_t seed = 1;
    std::string savePath;  ///< empty: the user's own saved store
    bool json = false;
    std::string assetsDir;
};

}  // namespace wf
