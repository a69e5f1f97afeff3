/*
 * Registers the base that matches stand on: interface widgets, sound, physics, vehicles and
 * visuals, then the three match managers, the direction arrow and the car spawner.
 */
#include "app/catalog/Catalogs.h"
#include "battle/CTFManager.h"
#include "battle/DMManager.h"
#include "battle/FFAManager.h"
#include "battle/PlayerDirectionArrow.h"
#include "combat/CarSpawner.h"
#include "platform/audio/SoundSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicalBody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/FillImage.h"
#include "platform/ui/RoundImage.h"
#include "platform/ui/TextWidget.h"
#include "platform/ui/UiRect.h"
#include "platform/vehicles/DrivableCar.h"
#include "platform/vehicles/WheelNode.h"
#include "platform/visual/EffectEmitter.h"
#include "platform/visual/MeshHolder.h"

namespace wf {

void RegisterSpineComponents() {
    ComponentRegistry::Register<UiRect>();
    ComponentRegistry::Register<TextWidget>();
    ComponentRegistry::Register<FillImage>();
    ComponentRegistry::Register<RoundImage>();
    ComponentRegistry::Register<SoundSource>();
    // From here to EffectEmitter the list repeats the first six entries of
    // RegisterCombatComponents.
    ComponentRegistry::Register<PhysicalBody>();
    ComponentRegistry::Register<BoxCollider>();
    ComponentRegistry::Register<DrivableCar>();
    ComponentRegistry::Register<MeshHolder>();
    ComponentRegistry::Register<WheelNode>();
    ComponentRegistry::Register<EffectEmitter>();
    // Countdown picks one of these three managers by the battle mode text. If the chosen one has
    // no instance in the scene, the clock logs that and stops without ending a match.
    ComponentRegistry::Register<DMManager>();
    ComponentRegistry::Register<CTFManager>();
    ComponentRegistry::Register<FFAManager>();
    ComponentRegistry::Register<PlayerDirectionArrow>();
    ComponentRegistry::Register<CarSpawner>();
}

}  // namespace wf
