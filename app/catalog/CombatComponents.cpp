/*
 * Registers what cars and fights are built from: bodies, colliders, wheels, meshes and effects
 * first, then health, drivers, the capture point and power-ups.
 */
#include "app/catalog/Catalogs.h"
#include "battle/CHECKPOINT.h"
#include "combat/AICarController.h"
#include "combat/CarController.h"
#include "combat/HealthPlayer.h"
#include "combat/PlayerAutopilot.h"
#include "combat/PowerUpPickup.h"
#include "combat/PowerUpsHandler.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicalBody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/vehicles/DrivableCar.h"
#include "platform/vehicles/WheelNode.h"
#include "platform/visual/EffectEmitter.h"
#include "platform/visual/MeshHolder.h"

namespace wf {

void RegisterCombatComponents() {
    // This type and the next five are also registered by RegisterSpineComponents, so the registry
    // is given them twice when both groups run. A change to one list does not take them out of the
    // other.
    ComponentRegistry::Register<PhysicalBody>();
    ComponentRegistry::Register<BoxCollider>();
    ComponentRegistry::Register<DrivableCar>();
    ComponentRegistry::Register<MeshHolder>();
    ComponentRegistry::Register<WheelNode>();
    ComponentRegistry::Register<EffectEmitter>();
    ComponentRegistry::Register<HealthPlayer>();
    ComponentRegistry::Register<CarController>();
    ComponentRegistry::Register<AICarController>();
    ComponentRegistry::Register<PlayerAutopilot>();
    ComponentRegistry::Register<CHECKPOINT>();
    ComponentRegistry::Register<PowerUpsHandler>();
    ComponentRegistry::Register<PowerUpPickup>();
}

}  // namespace wf
