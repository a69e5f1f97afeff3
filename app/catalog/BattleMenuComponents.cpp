/*
 * Registers the components of the battle set-up screens with the ComponentRegistry, in one call
 * that takes no arguments and returns nothing.
 */
#include "app/catalog/Catalogs.h"
#include "battle/CaptureTheFlagPanel.h"
#include "battle/DeathMatchPanel.h"
#include "battle/FreeForAllPanel.h"
#include "battle/MonsterSelection.h"
#include "battle/MonsterSpecification.h"
#include "battle/MyModeSelection.h"
#include "battle/NotEnoughCashDialog.h"
#include "platform/scene/ComponentRegistry.h"

namespace wf {

void RegisterBattleMenuComponents() {
    ComponentRegistry::Register<MyModeSelection>();
    ComponentRegistry::Register<DeathMatchPanel>();
    // CaptureTheFlagPanel extends ModeSetupPanel, yet only the derived panel is registered in this
    // group, not its base.
    ComponentRegistry::Register<CaptureTheFlagPanel>();
    ComponentRegistry::Register<FreeForAllPanel>();
    ComponentRegistry::Register<MonsterSpecification>();
    ComponentRegistry::Register<MonsterSelection>();
    ComponentRegistry::Register<NotEnoughCashDialog>();
}

}  // namespace wf
