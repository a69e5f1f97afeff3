/*
 * Registers the main menu components, its pop-ups and the settings components.
 */
#include "app/catalog/Catalogs.h"
#include "menus/CheckQualitySettingsOnGamePlay.h"
#include "menus/GameSettingsManager.h"
#include "menus/MainMenuAnimationHolder.h"
#include "menus/MainMenuScript.h"
#include "menus/MoreGames.h"
#include "menus/PopUp.h"
#include "menus/RateUS.h"
#include "platform/scene/ComponentRegistry.h"

namespace wf {

// No other group in the catalog registers these seven types. A new one needs its header included
// above as well as a line here.
void RegisterMenuComponents() {
    ComponentRegistry::Register<MainMenuScript>();
    ComponentRegistry::Register<MainMenuAnimationHolder>();
    ComponentRegistry::Register<MoreGames>();
    ComponentRegistry::Register<RateUS>();
    ComponentRegistry::Register<PopUp>();
    ComponentRegistry::Register<GameSettingsManager>();
    ComponentRegistry::Register<CheckQualitySettingsOnGamePlay>();
}

}  // namespace wf
