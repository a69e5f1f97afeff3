/*
 * Adds a press action to its object's button; the action captures this component and looks up the
 * services only when pressed.
 */
#include "menus/MoreGames.h"

#include "menus/OwnButton.h"
#include "platform/scene/Scene.h"
#include "platform/services/Advertising.h"

namespace wf {

void MoreGames::OnFirstRun() {
    MoreAppsButton =
        AddToOwnButton(*this, [this] { Advertising::ShowMoreGames(GetScene().Services()); });
}

void MoreGames::Describe(ComponentInfoBuilder<MoreGames>& d) {
    d.Name("MoreGames");
    d.Field("MoreAppsButton", &MoreGames::MoreAppsButton);
}

}  // namespace wf
