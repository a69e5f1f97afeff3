/*
 * Registers two menu components, MenuMusic and MiniGameIndex, as a group of their own.
 */
#include "app/catalog/Catalogs.h"
#include "menus/MenuMusic.h"
#include "menus/MiniGameIndex.h"
#include "platform/scene/ComponentRegistry.h"

namespace wf {

void RegisterSceneChainComponents() {
    ComponentRegistry::Register<MenuMusic>();
    ComponentRegistry::Register<MiniGameIndex>();
}

}  // namespace wf
