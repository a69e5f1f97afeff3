#pragma once

#include <cstdint>
#include <string>

namespace wf {

/// A headless match as the menus would set it up.
struct SimOptions {
    std::string mode = "DeathMatch";  ///< "DeathMatch", "CaptureTheFlag" or "FreeForAll"
    int cars = 6;                     ///< DM/CTF: both teams with the player; FFA: opponents
    float time = 100.0f;              ///< seconds of game time
    int vehicle = 2;                  ///< the player's vehicle index
    std::uint64_t seed = 1;
    std::string savePath;  ///< empty: the user's own saved store
    bool json = false;
    std::string assetsDir;
};

}  // namespace wf
