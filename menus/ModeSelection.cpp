#include "menus/ModeSelection.h"

#include "platform/scene/RequiredRef.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenes/Engine.h"
#include "platform/store/SavedStore.h"
#include "platform/time/GameClock.h"
#include "platform/ui/ScreenSettings.h"
#include "state/SavedKeys.h"

namespace wf {

// The page under this one shows through its translucent background and would draw its heading
// and cards faintly behind the themes.
void ModeSelection::OnShown() {
    if (SceneObject* page = coveredPage.Get()) page->SetActive(false);
}

void ModeSelection::OnHidden() {
    // A scene that unloads hides every page; only a page closed by its back button returns.
    if (Owner().IsDestroying()) return;
    if (SceneObject* page = coveredPage.Get(); page && !page->IsDestroying()) page->SetActive(true);
}

void ModeSelection::OnFirstRun() {
    GetScene().Services().Get<ScreenSettings>().neverSleep = true;
    GetScene().Clock().SetTimeScale(1.0f);
}

void ModeSelection::SANDSTORM() {
    Choose("SandStorm");
}

void ModeSelection::FROZEN() {
    Choose("Frozen");
}

void ModeSelection::MUD() {
    Choose("MUD");
}

void ModeSelection::Choose(const std::string& theme) {
    if (SceneObject* indicator = Required(loading, *this, "loading")) indicator->SetActive(true);
    GetScene().Services().Get<SavedStore>().SetText(keys::kMode, theme);
    // The engine reads the garage while this page goes on drawing its indicator, and switches
    // once the garage is ready.
    if (Engine* engine = GetScene().Services().Find<Engine>())
        engine->RequestLoad("vehicleSelection");
}

void ModeSelection::Describe(ComponentInfoBuilder<ModeSelection>& d) {
    d.Name("ModeSelection");
    d.Field("loading", &ModeSelection::loading);
    d.Field("coveredPage", &ModeSelection::coveredPage);
    d.Field("isExit", &ModeSelection::isExit);
    d.Operation("SANDSTORM", &ModeSelection::SANDSTORM);
    d.Operation("FROZEN", &ModeSelection::FROZEN);
    d.Operation("MUD", &ModeSelection::MUD);
}

}  // namespace wf
