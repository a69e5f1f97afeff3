/*
 * Overwrites four fields of the one CustomGameManager instance; its others, such as career, keep
 * whatever value they had before the call.
 */
#include "app/MatchSetup.h"

#include "app/SimOptions.h"
#include "platform/core/Random.h"
#include "state/CustomGameManager.h"

namespace wf {

void ApplyMatchSetup(const SimOptions& options) {
    CustomGameManager& setup = CustomGameManager::Instance();
    setup.battleMode = options.mode;
    setup.totalPlayers = options.cars;
    setup.matchTime = options.time;
    setup.playerCarIndex = options.vehicle;
    Random::Game().Seed(options.seed);
}

}  // namespace wf
