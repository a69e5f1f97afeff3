/*
 * Supplies what Capture The Flag adds to the shared team match: its global instance, mode text,
 * title and extra fields. The capture point, the match clock and the end dialog all reach the
 * match through Instance.
 */
#include "battle/CTFManager.h"

#include "battle/PlayerDirectionArrow.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "state/CustomGameManager.h"

namespace wf {

Ref<CTFManager> CTFManager::Instance;

void CTFManager::OnCreated() {
    // The first manager created keeps the slot while Instance still refers to it; a later one does
    // not replace it.
    if (!Instance) Instance = this;
}

// Unlike Death Match, the car count stays the scene's own: it only weighs the reward.
void CTFManager::OnShown() {
    Begin();
}

void CTFManager::SpawnPlayerAgain() {
    TeamMatchManager::SpawnPlayerAgain();
    Log::Line("SpawnPlayerCar");
}

// The same constant that Countdown compares with battleMode to choose this manager, so both must
// change together.
const char* CTFManager::ModeText() const {
    return modes::kCaptureTheFlag;
}
const char* CTFManager::Title() const {
    return "Capture The Flag";
}

void CTFManager::Describe(ComponentInfoBuilder<CTFManager>& d) {
    d.Name("CTFManager");
    DescribeShared(d);
    // Inherited rather than declared in CTFManager, but described here beside the mode's own two
    // fields.
    d.Field("enemyTeamScoreText", &CTFManager::enemyTeamScoreText);
    d.Field("flag", &CTFManager::flag);
    d.Field("pDA", &CTFManager::pDA);
}

}  // namespace wf
