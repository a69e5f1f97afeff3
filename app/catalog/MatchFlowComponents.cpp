#include "app/catalog/Catalogs.h"
#include "battle/CTFEndDialog.h"
#include "battle/Countdown.h"
#include "battle/DMMEndDialog.h"
#include "battle/FFAEndDialog.h"
#include "career/UIManager.h"
#include "menus/PauseDialog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/ObjectSwitch.h"

namespace wf {

void RegisterMatchFlowComponents() {
    ComponentRegistry::Register<Button>();
    ComponentRegistry::Register<ObjectSwitch>();
    ComponentRegistry::Register<Countdown>();
    ComponentRegistry::Register<DMMEndDialog>();
    ComponentRegistry::Register<CTFEndDialog>();
    ComponentRegistry::Register<FFAEndDialog>();
    ComponentRegistry::Register<UIManager>();
    ComponentRegistry::Register<PauseDialog>();
}

}  // namespace wf
