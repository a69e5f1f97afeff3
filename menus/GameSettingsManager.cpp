#include "menus/GameSettingsManager.h"

#include <cstddef>
#include <string>
#include <vector>

#include "menus/MenuMusic.h"
#include "platform/audio/GameAudio.h"
#include "platform/core/Log.h"
#include "platform/input/PlayerControls.h"
#include "platform/scene/RequiredRef.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SavedStore.h"
#include "platform/ui/ScreenSettings.h"
#include "platform/ui/UiTweens.h"
#include "state/CustomGameManager.h"
#include "state/SavedKeys.h"

namespace wf {

Ref<GameSettingsManager> GameSettingsManager::instance;

namespace {

constexpr float kCoverFade = 1.0f;
// A little longer than the fade, so the switch behind the cover happens once it is opaque.
constexpr float kBehindCover = 1.1f;

void Show(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.Get()) o->SetActive(shown);
}

void ShowObjectOf(const Ref<SoundSource>& source, bool shown) {
    if (SoundSource* s = source.Get()) s->Owner().SetActive(shown);
}

void Play(const Ref<SoundSource>& source) {
    if (SoundSource* s = source.Get()) s->Play();
}

/// Hides every marker, then shows marker `index`; false when there is no such marker.
bool LightOnly(const std::vector<Ref<SceneObject>>& markers, int index) {
    for (const Ref<SceneObject>& marker : markers) Show(marker, false);
    if (index < 0 || static_cast<std::size_t>(index) >= markers.size()) return false;
    Show(markers[static_cast<std::size_t>(index)], true);
    return true;
}

/// For the on/off choices: only 0 (on) and 1 (off) light a marker; any other value lights none
/// and the caller applies nothing.
bool LightOnOff(const std::vector<Ref<SceneObject>>& markers, int index) {
    const bool known = index == 0 || index == 1;
    LightOnly(markers, known ? index : -1);
    return known;
}

void ShowOnOff(const std::vector<Ref<SceneObject>>& markers, int index,
               const Ref<SoundSource>& source) {
    if (LightOnOff(markers, index)) ShowObjectOf(source, index == 0);
}

}  // namespace

void GameSettingsManager::OnCreated() {
    instance = this;
    controlsValue = Store().GetInt(keys::kControls, 0);
}

void GameSettingsManager::OnFirstRun() {
    CustomGameManager::Instance().sceneName = "MainMenu";
    FollowKeptMusic();
    CheckSettings();
    Log::Line("Music :" + std::to_string(Store().GetInt(keys::kMusic, 0)));
    Log::Line("Sound :" + std::to_string(Store().GetInt(keys::kSound, 0)));
    tempValueofGraphics = 0;
    EnableOrDisableShadows(Store().GetInt(keys::kShadows, 0));
    SetSound(Store().GetInt(keys::kSound, 0));
}

void GameSettingsManager::OnDestroyed() {
    // A later menu's settings may already have taken the place; only our own is cleared.
    if (instance == this) instance.Reset();
}

SavedStore& GameSettingsManager::Store() const {
    return GetScene().Services().Get<SavedStore>();
}

bool GameSettingsManager::ApplyControls(int index) {
    const bool known = index >= 0 && index < PlayerControls::kSchemeCount;
    if (known) PlayerControls::SetScheme(GetScene().Services().Get<ScreenSettings>(), index);
    LightOnly(controlsGlow, known ? index : -1);
    return known;
}

// The music lives on from the first scene that had it, and a menu opened again silences its own
// copy: the music choice must drive the track that plays, not the copy that stands in for it.
void GameSettingsManager::FollowKeptMusic() {
    if (SoundSource* playing = MenuMusic::ThatPlays(musicAudioSource.Get()))
        musicAudioSource = playing;
}

void GameSettingsManager::CheckSettings() {
    ApplyControls(Store().GetInt(keys::kControls, 0));
    ShowOnOff(soundsGlow, Store().GetInt(keys::kSound, 0), soundAudioSource);
    ShowOnOff(musicglow, Store().GetInt(keys::kMusic, 0), musicAudioSource);
}

void GameSettingsManager::SetControls(int index) {
    Play(musicAudioSource);
    if (!ApplyControls(index))
        Log::Line(Owner().Path() + ": control scheme " + std::to_string(index) +
                  " is none of 0..3; saved as it is");
    Store().SetInt(keys::kControls, index);
}

void GameSettingsManager::SetSound(int index) {
    if (LightOnOff(soundsGlow, index)) {
        if (GameAudio* audio = GetScene().Services().Find<GameAudio>())
            audio->SetVolume(index == 0 ? 1.0f : 0.0f);
    }
    Store().SetInt(keys::kSound, index);
}

void GameSettingsManager::SetMusic(int index) {
    ShowOnOff(musicglow, index, musicAudioSource);
    Store().SetInt(keys::kMusic, index);
}

void GameSettingsManager::EnableOrDisableShadows(int index) {
    GetScene().Services().Get<ScreenSettings>().shadows = index == 0;
    if (!LightOnly(shadowGlow, index))
        Log::Line(Owner().Path() + ": shadows " + std::to_string(index) +
                  " has no marker; shadows are off");
    Store().SetInt(keys::kShadows, index);
}

void GameSettingsManager::CancelSettings() {
    Play(musicAudioSource);
    SavedStore& store = Store();
    store.SetInt(keys::kGraphics, gfxValue);
    store.SetInt(keys::kControls, controlsValue);
    store.SetInt(keys::kSound, soundsValue);
    store.SetInt(keys::kMusic, musicValue);
}

void GameSettingsManager::FadeCover(float to) {
    if (UiRect* cover = Required(LoadingScreen, *this, "LoadingScreen")) {
        // A fade still running the other way would fight this one to the end.
        GetScene().Tweens().KillTarget(cover->Owner());
        UiTweens::FadeTo(*cover, to, kCoverFade);
    }
}

void GameSettingsManager::EnableLoadingScreen(const std::string& methodName) {
    // An unknown step would leave the cover up over the menu for good: refuse it before
    // covering anything, and say which name was asked for.
    if (!Info().FindOperation(methodName)) {
        Log::Line(Owner().Path() + ": GameSettingsManager has no operation \"" + methodName +
                  "\" to run behind the loading cover; the cover stays down");
        return;
    }
    if (UiRect* cover = LoadingScreen.Get()) cover->Owner().SetActive(true);
    coverRising_ = true;
    FadeCover(1.0f);
    After(kBehindCover, methodName);
}

void GameSettingsManager::UncoverThenHide() {
    coverRising_ = false;
    FadeCover(0.0f);
    After(kBehindCover, "DisableLoadingScreen");
}

void GameSettingsManager::DeActivateLoadingScreen() {
    Show(menu, false);
    Show(modeSelection, false);
    Show(monsterSelection, true);
    UncoverThenHide();
}

void GameSettingsManager::DeActivateMonsterSelection() {
    Show(monsterSelection, false);
    Show(modeSelection, true);
    UncoverThenHide();
}

void GameSettingsManager::DisableLoadingScreen() {
    // A switch asked for while the last one was still fading out: hiding the cover now would
    // let the player watch the panels change under it.
    if (coverRising_) return;
    if (UiRect* cover = Required(LoadingScreen, *this, "LoadingScreen"))
        cover->Owner().SetActive(false);
}

void GameSettingsManager::Describe(ComponentInfoBuilder<GameSettingsManager>& d) {
    d.Name("GameSettingsManager");
    d.Field("controlsGlow", &GameSettingsManager::controlsGlow);
    d.Field("musicglow", &GameSettingsManager::musicglow);
    d.Field("soundsGlow", &GameSettingsManager::soundsGlow);
    d.Field("shadowGlow", &GameSettingsManager::shadowGlow);
    d.Field("menu", &GameSettingsManager::menu);
    d.Field("modeSelection", &GameSettingsManager::modeSelection);
    d.Field("monsterSelection", &GameSettingsManager::monsterSelection);
    d.Field("soundAudioSource", &GameSettingsManager::soundAudioSource);
    d.Field("musicAudioSource", &GameSettingsManager::musicAudioSource);
    d.Field("gfxValue", &GameSettingsManager::gfxValue);
    d.Field("controlsValue", &GameSettingsManager::controlsValue);
    d.Field("soundsValue", &GameSettingsManager::soundsValue);
    d.Field("musicValue", &GameSettingsManager::musicValue);
    d.Field("tempValueofGraphics", &GameSettingsManager::tempValueofGraphics);
    d.Field("LoadingScreen", &GameSettingsManager::LoadingScreen);
    d.Operation("CheckSettings", &GameSettingsManager::CheckSettings);
    d.Operation("SetControls", &GameSettingsManager::SetControls);
    d.Operation("SetSound", &GameSettingsManager::SetSound);
    d.Operation("SetMusic", &GameSettingsManager::SetMusic);
    d.Operation("EnableOrDisableShadows", &GameSettingsManager::EnableOrDisableShadows);
    d.Operation("CancelSettings", &GameSettingsManager::CancelSettings);
    d.Operation("EnableLoadingScreen", &GameSettingsManager::EnableLoadingScreen);
    d.Operation("DeActivateLoadingScreen", &GameSettingsManager::DeActivateLoadingScreen);
    d.Operation("DeActivateMonsterSelection", &GameSettingsManager::DeActivateMonsterSelection);
    d.Operation("DisableLoadingScreen", &GameSettingsManager::DisableLoadingScreen);
}

}  // namespace wf
