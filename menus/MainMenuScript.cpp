/*
 * Carries out the main menu's button presses, each operation being a short, separate action on a
 * panel, a sound source or a scene service. Play and YesExit only place a request with the Engine,
 * and the advertising pages are opened through the scene's services. Several operations also
 * record an analytics event, and some do nothing else. The operations keep no order among
 * themselves; shop and No share the WatchVideo object.
 */
#include "menus/MainMenuScript.h"

#include "platform/core/Log.h"
#include "platform/scene/RequiredRef.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenes/Engine.h"
#include "platform/services/Advertising.h"
#include "platform/services/Analytics.h"

namespace wf {

bool MainMenuScript::PPolicy = true;

namespace {

// Each event from this menu goes out as LevelStarted, so only the two texts tell them apart. Their
// order varies: Play sends "OnPlay", "MainMenu", while MoreApps sends "MainMenu", "More".
void Record(const char* first, const char* second) {
    Analytics::Record(AnalyticsEvent::LevelStarted, first, second);
}

// An empty reference is passed over, so a menu without a sound source still runs.
void SetVolume(const Ref<SoundSource>& source, float volume) {
    if (SoundSource* s = source.Get()) s->SetVolume(volume);
}

}  // namespace

// Clears three of the four panel flags; isPrivacyPolicy keeps the value it already had.
void MainMenuScript::OnFirstRun() {
    SetVolume(Gamesounds, 1.0f);
    isLevelSelection = false;
    isSettingsPanel = false;
    isExit = false;
}

// The steps do not depend on one another: without an Engine service the panel still shows, the
// sound is silenced and the event is recorded, but no scene is requested.
void MainMenuScript::Play() {
    if (SceneObject* panel = Required(loadingpanel, *this, "loadingpanel")) panel->SetActive(true);
    SetVolume(Gamesounds, 0.0f);
    if (Engine* engine = GetScene().Services().Find<Engine>())
        engine->RequestLoad("vehicleSelection");
    Record("OnPlay", "MainMenu");
}

void MainMenuScript::MoreApps() {
    Record("MainMenu", "More");
    Advertising::ShowMoreGames(GetScene().Services());
}

void MainMenuScript::RateUs() {
    Record("MainMenu", "RateUS");
    Advertising::ShowRateUs(GetScene().Services());
}

// Touches the flag alone and leaves privacyPolicyPanel as it is.
void MainMenuScript::PrivacyPolicy() {
    isPrivacyPolicy = false;
}

void MainMenuScript::YesExit() {
    Record("OnExit", "Yes");
    if (Engine* engine = GetScene().Services().Find<Engine>()) engine->RequestQuit();
}

void MainMenuScript::extadd() {
    Record("OnExit", "MainMenu");
}

void MainMenuScript::noadbtn() {
    Record("OnExit", "No");
}

void MainMenuScript::shop() {
    if (SceneObject* offer = Required(WatchVideo, *this, "WatchVideo")) offer->SetActive(true);
}

// Hides the offer and records nothing, whereas noadbtn records an event and hides nothing.
void MainMenuScript::No() {
    if (SceneObject* offer = Required(WatchVideo, *this, "WatchVideo")) offer->SetActive(false);
}

// Reads the state from the menu itself rather than from a panel flag, so a second call undoes the
// first.
void MainMenuScript::EnableMenu(SceneObject& menu) {
    menu.SetActive(!menu.ActiveSelf());
}

void MainMenuScript::RewardedVideo() {}

void MainMenuScript::Describe(ComponentInfoBuilder<MainMenuScript>& d) {
    d.Name("MainMenuScript");
    d.Field("settingsPanel", &MainMenuScript::settingsPanel);
    d.Field("exitPanel", &MainMenuScript::exitPanel);
    d.Field("privacyPolicyPanel", &MainMenuScript::privacyPolicyPanel);
    d.Field("WatchVideo", &MainMenuScript::WatchVideo);
    d.Field("loadingpanel", &MainMenuScript::loadingpanel);
    d.Field("isExit", &MainMenuScript::isExit);
    d.Field("isPrivacyPolicy", &MainMenuScript::isPrivacyPolicy);
    d.Field("isLevelSelection", &MainMenuScript::isLevelSelection);
    d.Field("isSettingsPanel", &MainMenuScript::isSettingsPanel);
    d.Field("Gamesounds", &MainMenuScript::Gamesounds);
    d.Field("MusicButton", &MainMenuScript::MusicButton);
    d.Operation("Play", &MainMenuScript::Play);
    d.Operation("MoreApps", &MainMenuScript::MoreApps);
    d.Operation("RateUs", &MainMenuScript::RateUs);
    d.Operation("PrivacyPolicy", &MainMenuScript::PrivacyPolicy);
    d.Operation("YesExit", &MainMenuScript::YesExit);
    d.Operation("extadd", &MainMenuScript::extadd);
    d.Operation("noadbtn", &MainMenuScript::noadbtn);
    d.Operation("shop", &MainMenuScript::shop);
    d.Operation("No", &MainMenuScript::No);
    // Bindings name the panel by its path until they can pass the scene object itself.
    d.Operation("EnableMenu", &MainMenuScript::EnableMenu);
    d.Operation("RewardedVideo", &MainMenuScript::RewardedVideo);
}

}  // namespace wf
