/*
 * Picks one ArenaLook for the level and writes it into the scene's fog, light, ground meshes and
 * weather effect. On the first run the saved theme is tried, then defaultMode; the first one found
 * is applied. ApplyTheme is also a named operation, so the choice can be made again later.
 */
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

namespace {

// Only used in messages; keep it in step with the table that ArenaLook::Find searches.
constexpr const char* kKnownModes = "SandStorm, Frozen, MUD";

}  // namespace

void ArenaEnvironment::OnFirstRun() {
    ApplyTheme();
}

// With no look nothing is written, so a look applied earlier stays on. In a career, saved "Frozen"
// beats a defaultMode of "MUD"; in a battle the same scene wears "MUD".
void ArenaEnvironment::ApplyTheme() {
    const ArenaLook* look = SavedLook();
    if (!look && !defaultMode.empty()) look = ArenaLook::Find(defaultMode);
    if (look) Apply(*look);
}

const ArenaLook* ArenaEnvironment::SavedLook() const {
    if (!CustomGameManager::Instance().career) return nullptr;
    const std::string mode = GetScene().Services().Get<SavedStore>().GetText(keys::kMode, "");
    // The garage can be reached from the main menu without the arena page: no theme then.
    if (mode.empty()) return nullptr;
    // The match is exact: "frozen" is logged as unknown and returns nullptr, which sends
    // ApplyTheme to defaultMode.
    const ArenaLook* look = ArenaLook::Find(mode);
    if (!look)
        Log::Line(Owner().Path() + ": saved \"Mode\" \"" + mode + "\" is none of " + kKnownModes +
                  (defaultMode.empty() ? "; the arena keeps its own look"
                                       : "; the arena wears " + defaultMode));
    return look;
}

void ArenaEnvironment::Apply(const ArenaLook& look) {
    // A missing fog controller skips only the fog; the light, ground and weather still change.
    if (FogController* sceneFog = Required(fog, *this, "fog")) sceneFog->UseLook(look);
    SceneLight& light = GetScene().Services().Get<SceneLight>();
    light.color = look.lightColor;
    light.ambient = look.ambient;
    light.sky = look.skyColor;
    for (const Ref<MeshHolder>& mesh : ground) {
        if (MeshHolder* surface = mesh.Get()) {
            surface->color = look.groundColor;
            surface->pattern = look.groundPattern;
        }
    }
    if (EffectEmitter* air = weather.Get()) air->kind = look.weather;
}

// Returns the complaint, or empty text when the value is fine. An empty defaultMode passes because
// it means the scene keeps its own look.
std::string ArenaEnvironment::CheckDefaultMode() const {
    if (defaultMode.empty() || ArenaLook::Find(defaultMode)) return "";
    return "defaultMode \"" + defaultMode + "\" is none of " + kKnownModes;
}

void ArenaEnvironment::Describe(ComponentInfoBuilder<ArenaEnvironment>& d) {
    d.Name("ArenaEnvironment");
    d.Field("fog", &ArenaEnvironment::fog);
    d.Field("ground", &ArenaEnvironment::ground);
    d.Field("weather", &ArenaEnvironment::weather);
    d.Field("defaultMode", &ArenaEnvironment::defaultMode);
    d.Operation("ApplyTheme", &ArenaEnvironment::ApplyTheme);
    d.Validate(&ArenaEnvironment::CheckDefaultMode);
}

}  // namespace wf
