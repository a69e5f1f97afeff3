/*
 * Registers the components of the career menus, together with the mode selection and the arena
 * environment.
 */
#include "app/catalog/Catalogs.h"
#include "career/LevelSelection.h"
#include "career/LevelSelectionHandler.h"
#include "career/VehicleSelection.h"
#include "career/bubbleEffect.h"
#include "menus/ArenaEnvironment.h"
#include "menus/ModeSelection.h"
#include "platform/scene/ComponentRegistry.h"

namespace wf {

void RegisterCareerMenuComponents() {
    ComponentRegistry::Register<VehicleSelection>();
    ComponentRegistry::Register<LevelSelection>();
    ComponentRegistry::Register<LevelSelectionHandler>();
    // Not the same type as BubbleFast, which the career level group registers; the lower-case
    // initial is part of the class name.
    ComponentRegistry::Register<bubbleEffect>();
    ComponentRegistry::Register<ModeSelection>();
    ComponentRegistry::Register<ArenaEnvironment>();
}

}  // namespace wf
