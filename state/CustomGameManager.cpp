/*
 * Builds the one record on demand; after a reset, earlier references are dead and must be fetched
 * again.
 */
#include "state/CustomGameManager.h"

namespace wf {

std::unique_ptr<CustomGameManager> CustomGameManager::instance;

CustomGameManager& CustomGameManager::Instance() {
    if (!instance) instance = std::make_unique<CustomGameManager>();
    return *instance;
}

void CustomGameManager::ResetForNewProcess() {
    instance.reset();
}

}  // namespace wf
