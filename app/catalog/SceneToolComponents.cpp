/*
 * Registers the camera controller, the object spawners and the level-of-detail and mesh listing
 * tools.
 */
#include "app/catalog/Catalogs.h"
#include "cameras/CameraController.h"
#include "cameras/ListLODGroups.h"
#include "cameras/ListMeshVertCount.h"
#include "cameras/ObjectSpawners.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/visual/LodGroup.h"

namespace wf {

void RegisterSceneToolComponents() {
    ComponentRegistry::Register<CameraController>();
    ComponentRegistry::Register<ListLODGroups>();
    ComponentRegistry::Register<ListMeshVertCount>();
    // A platform component rather than a tool, but this is the only group that registers it.
    ComponentRegistry::Register<LodGroup>();
    ComponentRegistry::Register<ObjectSpawners>();
}

}  // namespace wf
