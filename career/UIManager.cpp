/*
 * Drives the level scene's pause, restart, exit and result steps, mostly by setting the time scale
 * and requesting scene loads. ReStart and MenuFun go through CoverThen, which fades a cover in and
 * names the operation that does the load; the other exits request it at once. The end of a level
 * takes two steps: CompleteFunction, FailedFunction or Wait raises a flag, and a later
 * GameCalculation turns the flags into a saved outcome and loads the result scene.
 */
#include "career/UIManager.h"

#include <string>

#include "career/CareerLevel.h"
#include "platform/audio/GameAudio.h"
#include "platform/core/Log.h"
#include "platform/scene/RequiredRef.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenes/Engine.h"
#include "platform/store/SavedStore.h"
#include "platform/time/GameClock.h"
#include "platform/ui/ScreenSettings.h"
#include "platform/ui/UiTweens.h"
#include "state/CustomGameManager.h"
#include "state/SavedKeys.h"

namespace wf {

Ref<UIManager> UIManager::instance;

namespace {

void Load(const Scene& scene, const std::string& sceneName) {
    if (Engine* engine = scene.Services().Find<Engine>()) engine->RequestLoad(sceneName);
}

}  // namespace

void UIManager::OnCreated() {
    instance = this;
    // Raises mobileControls on a handheld and leaves it as it was elsewhere, so a value set before
    // is kept.
    if (ScreenSettings::IsHandheld())
        GetScene().Services().Get<ScreenSettings>().mobileControls = true;
}

void UIManager::OnFirstRun() {
    // The count lives in the shared setup object and not in this component, so a new run of the
    // scene has to clear it.
    CustomGameManager::Instance().checkPoints = 0;
    GetScene().Services().Get<ScreenSettings>().neverSleep = true;
    SetTimeScale(1.0f);
    ShowLevel();
}

void UIManager::ShowLevel() {
    // The level the runtime builds: a damaged save shows the level that is played, not its value.
    const int level = CareerLevel::Saved(GetScene().Services().Get<SavedStore>(), Owner().Path());
    if (TextWidget* text = Required(lEVEL, *this, "lEVEL")) text->text = std::to_string(level + 1);
}

void UIManager::SetTimeScale(float scale) {
    GetScene().Clock().SetTimeScale(scale);
}

void UIManager::CoverThen(const char* operation) {
    if (UiRect* cover = Required(LoadingScreen, *this, "LoadingScreen")) {
        cover->Owner().SetActive(true);
        UiTweens::FadeTo(*cover, 1.0f, 1.0f);
    }
    // Outside the check above, so the operation runs even with no cover to fade. The 1.1 s outlast
    // the 1 s fade by 0.1 s, which lets the cover become opaque before the load.
    After(1.1f, operation);
}

void UIManager::pauseFunction() {
    isPause = true;
    if (SceneObject* menu = Required(pauseMenu, *this, "pauseMenu")) menu->SetActive(true);
    SetTimeScale(0.0f);
}

void UIManager::ResumeFun() {
    SetTimeScale(1.0f);
    if (SceneObject* menu = Required(pauseMenu, *this, "pauseMenu")) menu->SetActive(false);
    // Sets the volume to 1 rather than restoring an earlier one, as pauseFunction saves none.
    if (GameAudio* audio = GetScene().Services().Find<GameAudio>()) audio->SetVolume(1.0f);
    isPause = false;
}

void UIManager::ReStart() {
    // If the game is paused the scale is 0; it goes back to 1 before the fade and the delayed call
    // are started.
    SetTimeScale(1.0f);
    CustomGameManager& setup = CustomGameManager::Instance();
    setup.checkPoints = 0;
    setup.destroyedCars = 0;
    CoverThen("RestartGame");
}

void UIManager::RestartGame() {
    Load(GetScene(), GetScene().Name());
}

void UIManager::RestartFun() {
    SetTimeScale(1.0f);
    if (Engine* engine = GetScene().Services().Find<Engine>())
        engine->RequestLoad(GetScene().BuildIndex());
}

void UIManager::MenuFun() {
    SetTimeScale(1.0f);
    CoverThen("LoadMainMenu");
}

void UIManager::LoadMainMenu() {
    Load(GetScene(), "MainMenu");
}

void UIManager::BackButton() {
    if (SceneObject* indicator = Required(loading, *this, "loading")) indicator->SetActive(true);
    Load(GetScene(), "Main Menu");
}

void UIManager::Yes() {
    Load(GetScene(), "Main Menu");
}

void UIManager::No() {
    SetTimeScale(1.0f);
    isExit = false;
}

// Raises the flag only; no scene changes until GameCalculation runs.
void UIManager::CompleteFunction() {
    endPosition = true;
}

void UIManager::FailedFunction() {
    gameOver = true;
}

void UIManager::Wait() {
    gameOver = true;
}

void UIManager::GameCalculation() {
    SavedStore& store = GetScene().Services().Get<SavedStore>();
    // Tested first, so with both flags raised the level counts as lost: earning 0 and "Crash".
    // With neither raised nothing is saved or loaded.
    if (gameOver) {
        store.SetInt(keys::kEarning, 0);
        store.SetText(keys::kGameOver, "Crash");
        Load(GetScene(), "GameOver");
    } else if (endPosition) {
        // The earning is left as stored. Both outcomes load the same scene, which leaves this text
        // to tell them apart.
        store.SetText(keys::kGameOver, "LevelComplete");
        Load(GetScene(), "GameOver");
    }
}

void UIManager::RewardedVideo() {
    GetScene().Services().Get<SavedStore>().SetInt(keys::kUnlockWeapon, 1);
}

void UIManager::shop() {}

void UIManager::WatchVideoNo() {}

void UIManager::Describe(ComponentInfoBuilder<UIManager>& d) {
    d.Name("UIManager");
    d.Field("pauseMenu", &UIManager::pauseMenu);
    d.Field("loading", &UIManager::loading);
    d.Field("gameComplete", &UIManager::gameComplete);
    d.Field("gameFailed", &UIManager::gameFailed);
    d.Field("lEVEL", &UIManager::lEVEL);
    d.Field("TotalCheckPoint", &UIManager::TotalCheckPoint);
    d.Field("PlayerHP", &UIManager::PlayerHP);
    d.Field("isPause", &UIManager::isPause);
    d.Field("gameOver", &UIManager::gameOver);
    d.Field("endPosition", &UIManager::endPosition);
    d.Field("levelNum", &UIManager::levelNum);
    d.Field("isExit", &UIManager::isExit);
    d.Field("LoadingScreen", &UIManager::LoadingScreen);
    d.Operation("pauseFunction", &UIManager::pauseFunction);
    d.Operation("ResumeFun", &UIManager::ResumeFun);
    d.Operation("ReStart", &UIManager::ReStart);
    // RestartGame and LoadMainMenu are registered for CoverThen too, which passes on their names
    // as text.
    d.Operation("RestartGame", &UIManager::RestartGame);
    d.Operation("RestartFun", &UIManager::RestartFun);
    d.Operation("MenuFun", &UIManager::MenuFun);
    d.Operation("LoadMainMenu", &UIManager::LoadMainMenu);
    d.Operation("BackButton", &UIManager::BackButton);
    d.Operation("Yes", &UIManager::Yes);
    d.Operation("No", &UIManager::No);
    d.Operation("CompleteFunction", &UIManager::CompleteFunction);
    d.Operation("FailedFunction", &UIManager::FailedFunction);
    d.Operation("Wait", &UIManager::Wait);
    d.Operation("GameCalculation", &UIManager::GameCalculation);
    d.Operation("RewardedVideo", &UIManager::RewardedVideo);
    d.Operation("shop", &UIManager::shop);
    d.Operation("WatchVideoNo", &UIManager::WatchVideoNo);
}

}  // namespace wf
