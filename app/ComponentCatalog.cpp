/*
 * Registers the scene components by calling one function per group of them, one after another,
 * with no result to check.
 */
#include "app/ComponentCatalog.h"

#include "app/catalog/Catalogs.h"

namespace wf {

void RegisterComponents() {
    RegisterSpineComponents();
    RegisterMatchFlowComponents();
    RegisterCombatComponents();
    RegisterPresentationComponents();
    RegisterCareerLevelComponents();
    RegisterCareerMenuComponents();
    RegisterMenuComponents();
    RegisterSceneChainComponents();
    RegisterBattleMenuComponents();
    RegisterSceneToolComponents();
    RegisterCameraComponents();
}

}  // namespace wf
