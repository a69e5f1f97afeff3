#include "menus/ArenaEnvironment.h"

#include <string>

#include "menus/ArenaLook.h"
#include "platform/core/Log.h"
#include "platform/scene/RequiredRef.h"
#include "platform/scene/Scene.h"
#include "platform/store/SavedStore.h"
#include "platform/visual/SceneLight.h"
#include "state/CustomGameManager.h"
#include "state/SavedKeys.h"

namespace wf {

void ArenaEnvironment::OnFirstRun() {
    ApplyTheme();
}

void ArenaEnvironment::ApplyTheme() {
    if (!CustomGameManager::Instance().career) return;
    const std::string mode = GetScene().Services().Get<SavedStore>().GetText(keys::kMode, "");
    // The garage can be reached from the main menu without the arena page: no theme then.
    if (mode.empty()) return;
    const ArenaLook* look = ArenaLook::Find(mode);
    if (!look) {
        Log::Line(Owner().Path() + ": saved \"Mode\" \"" + mode +
                  "\" is none of SandStorm, Frozen, MUD; the arena keeps its own look");
        return;
    }
    Apply(*look);
}

void ArenaEnvironment::Apply(const ArenaLook& look) {
    if (FogController* sceneFog = Required(fog, *this, "fog")) sceneFog->UseLook(look);
    SceneLight& light = GetScene().Services().Get<SceneLight>();
    light.color = look.lightColor;
    light.ambient = look.ambient;
    for (const Ref<MeshHolder>& mesh : ground) {
        if (MeshHolder* surface = mesh.Get()) surface->color = look.groundColor;
    }
}

void ArenaEnvironment::Describe(ComponentInfoBuilder<ArenaEnvironment>& d) {
    d.Name("ArenaEnvironment");
    d.Field("fog", &ArenaEnvironment::fog);
    d.Field("ground", &ArenaEnvironment::ground);
    d.Operation("ApplyTheme", &ArenaEnvironment::ApplyTheme);
}

}  // namespace wf
