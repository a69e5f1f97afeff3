/*
 * Registers what surrounds a running match: the clock and countdowns, the end and pause dialogs,
 * the on-screen displays, and the button and object switch they share a group with.
 */
#include "app/catalog/Catalogs.h"
#include "battle/CTFEndDialog.h"
#include "battle/Countdown.h"
#include "battle/DMMEndDialog.h"
#include "battle/DamageFlash.h"
#include "battle/FFAEndDialog.h"
#include "battle/KillFeed.h"
#include "battle/MatchHud.h"
#include "battle/RespawnCountdown.h"
#include "battle/RivalMarkers.h"
#include "battle/Speedometer.h"
#include "battle/StartCountdown.h"
#include "career/UIManager.h"
#include "menus/PauseDialog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/ObjectSwitch.h"

namespace wf {

void RegisterMatchFlowComponents() {
    ComponentRegistry::Register<Button>();
    ComponentRegistry::Register<ObjectSwitch>();
    // When its time runs out, Countdown calls EnableEndDialog on the manager that the battle mode
    // names. Those managers are registered in RegisterSpineComponents, so a timed match relies on
    // both groups.
    ComponentRegistry::Register<Countdown>();
    ComponentRegistry::Register<DMMEndDialog>();
    ComponentRegistry::Register<CTFEndDialog>();
    ComponentRegistry::Register<FFAEndDialog>();
    ComponentRegistry::Register<UIManager>();
    ComponentRegistry::Register<PauseDialog>();
    ComponentRegistry::Register<DamageFlash>();
    ComponentRegistry::Register<KillFeed>();
    ComponentRegistry::Register<MatchHud>();
    ComponentRegistry::Register<RespawnCountdown>();
    ComponentRegistry::Register<RivalMarkers>();
    ComponentRegistry::Register<Speedometer>();
    ComponentRegistry::Register<StartCountdown>();
}

}  // namespace wf
