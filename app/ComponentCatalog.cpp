#include "app/ComponentCatalog.h"

#include "app/catalog/Catalogs.h"

namespace wf {

void RegisterComponents() {
    RegisterSpineComponents();
    RegisterMatchFlowComponents();
    RegisterCombatComponents();
    RegisterPresentationComponents();
    RegisterCareerMenuComponents();
    RegisterMenuComponents();
    RegisterSceneChainComponents();
    RegisterBattleMenuComponents();
}

}  // namespace wf
