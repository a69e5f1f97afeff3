/*
 * Registers the components of a career level: its flow and dialogs, its checkpoints, and the
 * weapon, explosion and enemy health parts.
 */
#include "app/catalog/Catalogs.h"
#include "career/BubbleFast.h"
#include "career/GameManager.h"
#include "career/GameOver.h"
#include "career/LevelCheckpoint.h"
#include "career/LevelCompleteDialog.h"
#include "career/LevelFailedDialog.h"
#include "combat/EnemyHealth.h"
#include "combat/Explosions.h"
#include "combat/WeaponCollector.h"
#include "combat/WeaponHanddler.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Slider.h"

namespace wf {

void RegisterCareerLevelComponents() {
    // Slider is a general interface component, but no other group in the catalog registers it, so
    // dropping this line removes it for menus as well as levels.
    ComponentRegistry::Register<Slider>();
    ComponentRegistry::Register<GameManager>();
    ComponentRegistry::Register<LevelCompleteDialog>();
    ComponentRegistry::Register<LevelFailedDialog>();
    ComponentRegistry::Register<GameOver>();
    ComponentRegistry::Register<BubbleFast>();
    ComponentRegistry::Register<LevelCheckpoint>();
    ComponentRegistry::Register<Explosions>();
    ComponentRegistry::Register<WeaponCollector>();
    ComponentRegistry::Register<WeaponHanddler>();
    ComponentRegistry::Register<EnemyHealth>();
}

}  // namespace wf
