#include "app/catalog/Catalogs.h"
#include "menus/AutoDestroy.h"
#include "menus/FogController.h"
#include "platform/input/PlayerControls.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/LineWidget.h"
#include "platform/vehicles/EngineHum.h"
#include "platform/vehicles/FollowCamera.h"

namespace wf {

void RegisterPresentationComponents() {
    ComponentRegistry::Register<AutoDestroy>();
    ComponentRegistry::Register<FogController>();
    ComponentRegistry::Register<FollowCamera>();
    ComponentRegistry::Register<LineWidget>();
    ComponentRegistry::Register<PlayerControls>();
    ComponentRegistry::Register<EngineHum>();
}

}  // namespace wf
