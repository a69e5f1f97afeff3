/*
 * Builds an engine through MatchLaunch, opens the asked scene, steps it once and prints the LOD
 * and vertex lines root by root. The name is looked up before anything is opened, so a misspelt
 * scene gets its own exit code and a list of the valid names.
 */
#include "app/Inventory.h"

#include <ostream>

#include "app/MatchLaunch.h"
#include "cameras/ListLODGroups.h"
#include "cameras/ListMeshVertCount.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenes/Engine.h"
#include "platform/time/GameClock.h"

namespace wf {

namespace {

std::string KnownScenes(const SceneList& scenes) {
    std::string names;
    for (const SceneList::Entry& entry : scenes.Entries())
        names += (names.empty() ? "" : ", ") + entry.name;
    return names;
}

}  // namespace

int Inventory::Run(const std::string& sceneName, const SimOptions& options, std::ostream& out,
                   std::string* error) {
    MatchLaunch launch(options);
    launch.KeepProgressInMemory().WithAutopilot();
    std::unique_ptr<Engine> engine = launch.Prepare(error);
    if (!engine) return 1;
    // IndexOf answers an optional, so a scene at index 0 still counts as found.
    if (!engine->Scenes().IndexOf(sceneName)) {
        if (error)
            *error = "no scene named \"" + sceneName +
                     "\"; the scenes are: " + KnownScenes(engine->Scenes());
        return 2;
    }
    if (!engine->OpenNow(sceneName, error)) return 1;
    // A fixed step, not measured time, so the frame's length is the same on each run.
    engine->Frame(GameClock::kFixedStep);
    for (const SceneObject* root : engine->ActiveScene()->Roots()) {
        for (const std::string& line : ListLODGroups::Lines(*root)) out << line << '\n';
        out << ListMeshVertCount::Line(*root) << '\n';
    }
    return 0;
}

}  // namespace wf
