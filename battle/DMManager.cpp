/*
 * Registers the first Death Match manager to be created and, when shown, takes the car count from
 * the match setup before the shared match start.
 */
#include "battle/DMManager.h"

#include "state/CustomGameManager.h"

namespace wf {

Ref<DMManager> DMManager::Instance;

void DMManager::OnCreated() {
    // A second manager alive at the same time leaves the registered one in place.
    if (!Instance) Instance = this;
}

void DMManager::OnShown() {
    totalPlayers = CustomGameManager::Instance().totalPlayers;
    Begin();
}

const char* DMManager::ModeText() const {
    return modes::kDeathMatch;
}
const char* DMManager::Title() const {
    return "Death Match";
}

void DMManager::Describe(ComponentInfoBuilder<DMManager>& d) {
    d.Name("DMManager");
    DescribeShared(d);
    d.Field("enemyTeamScoreText", &DMManager::enemyTeamScoreText);
}

}  // namespace wf
