#include "menus/MoreGames.h"

#include "menus/OwnButton.h"
#include "platform/services/Advertising.h"

namespace wf {

void MoreGames::OnFirstRun() {
    MoreAppsButton = AddToOwnButton(*this, [] { Advertising::ShowMoreGames(); });
}

void MoreGames::Describe(ComponentInfoBuilder<MoreGames>& d) {
    d.Name("MoreGames");
    d.Field("MoreAppsButton", &MoreGames::MoreAppsButton);
}

}  // namespace wf
