#pragma once

namespace wf {

/// What happened in the current match, for the headless summary and the benchmarks. Counted by
/// the game rules as things happen; the game's engine set-up registers it with the engine and
/// clears it whenever a scene is built.
struct MatchStats {
    int destroyedMyTeam = 0;     ///< teammates lost (the player's own losses not included)
    int destroyedEnemyTeam = 0;  ///< enemy cars lost
    int destroyedPlayer = 0;     ///< the player's own vehicle lost
    int capturesMyTeam = 0;
    int capturesEnemyTeam = 0;
    int pickups = 0;   ///< health power-ups taken
    int respawns = 0;  ///< player vehicles spawned after the first
};

}  // namespace wf
