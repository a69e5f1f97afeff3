/*
 * Registers components that mostly shape how a scene looks, sounds and moves, along with the
 * player's controls.
 */
#include "app/catalog/Catalogs.h"
#include "menus/AutoDestroy.h"
#include "menus/FogController.h"
#include "menus/LowerCaseRotate.h"
#include "menus/Rotate.h"
#include "menus/Typing.h"
#include "menus/UVScroll.h"
#include "platform/input/PlayerControls.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/LineWidget.h"
#include "platform/vehicles/EngineHum.h"
#include "platform/vehicles/FollowCamera.h"
#include "platform/visual/SharedMaterial.h"

namespace wf {

void RegisterPresentationComponents() {
    ComponentRegistry::Register<AutoDestroy>();
    ComponentRegistry::Register<FogController>();
    ComponentRegistry::Register<FollowCamera>();
    ComponentRegistry::Register<LineWidget>();
    ComponentRegistry::Register<PlayerControls>();
    ComponentRegistry::Register<EngineHum>();
    ComponentRegistry::Register<Typing>();
    ComponentRegistry::Register<UVScroll>();
    // Rotate and rotate are two separate classes, told apart only by the case of the first letter.
    // Each needs its own line, and merging them as a seeming duplicate would leave one
    // unregistered.
    ComponentRegistry::Register<Rotate>();
    ComponentRegistry::Register<rotate>();
    ComponentRegistry::Register<SharedMaterial>();
}

}  // namespace wf
