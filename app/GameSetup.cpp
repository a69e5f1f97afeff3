/*
 * Prepares an engine before its scenes open. One function registers the components and adds the
 * hooks that run for scenes; the other picks and installs the saved store.
 */
#include "app/GameSetup.h"

#include "app/ComponentCatalog.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/Engine.h"
#include "platform/store/SavePath.h"
#include "platform/store/SavedStore.h"
#include "platform/store/SqliteStore.h"
#include "platform/vehicles/ArenaNavigation.h"
#include "state/MatchStats.h"

namespace wf {

void PrepareEngine(Engine& engine) {
    RegisterComponents();
    engine.Services().Emplace<MatchStats>();
    engine.AddSceneSetup([](Scene& scene) {
        scene.SetPhysics(std::make_unique<PhysicsScene>());
        // The counters are overwritten with a fresh value, so one scene's counts do not run on
        // into the next.
        scene.Services().Get<MatchStats>() = MatchStats{};
    });
    // The arena's navigation is built as the scene opens, not in the middle of its first step.
    engine.AddSceneOpened([](Scene& scene) {
        // The call is made for its effect; its result is not needed.
        if (PhysicsScene* physics = PhysicsScene::Of(scene)) ArenaNavigation::Of(*physics);
    });
}

std::string InstallSavedStore(Engine& engine, const std::string& path) {
    std::string chosen = path.empty() ? DefaultSavePath() : path;
    engine.Services().Install<SavedStore>(SqliteStore::Open(chosen));
    return chosen;
}

}  // namespace wf
