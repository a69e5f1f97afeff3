/*
 * Looks the mode up afresh on each call, so a changed match setup takes effect at once; callers
 * must test the result for null before using it.
 */
#include "combat/ModeManager.h"

#include "battle/CTFManager.h"
#include "battle/DMManager.h"
#include "battle/FFAManager.h"
#include "state/CustomGameManager.h"

namespace wf {

TeamMatchManager* ModeManager::Running() {
    const std::string& mode = CustomGameManager::Instance().battleMode;
    if (mode == modes::kDeathMatch) return DMManager::Instance.Get();
    if (mode == modes::kCaptureTheFlag) return CTFManager::Instance.Get();
    if (mode == modes::kFreeForAll) return FFAManager::Instance.Get();
    return nullptr;
}

}  // namespace wf
