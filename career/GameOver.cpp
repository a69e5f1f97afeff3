/*
 * Runs the result scene from the outcome text in the saved store. The first run restores normal
 * game speed, draws an earning and picks a branch: a win unlocks the next level, types the earning
 * and adds it to the cash, while a loss types $0 and pays nothing. The buttons for next, restart
 * and home, and the Escape key, all go through Leave, and of these only next changes the saved
 * level.
 */
#include "career/GameOver.h"

#include "career/BubbleFast.h"
#include "career/CareerLevel.h"
#include "career/LevelCompleteDialog.h"
#include "menus/Typing.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/InputState.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenes/Engine.h"
#include "platform/services/LinkOpener.h"
#include "platform/store/SavedStore.h"
#include "platform/time/GameClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenSettings.h"
#include "state/Cash.h"
#include "state/SavedKeys.h"

namespace wf {

namespace {

constexpr float kTypingStart = 1.0f;

void Show(const Ref<SceneObject>& object) {
    if (SceneObject* o = object.Get()) o->SetActive(true);
}

void Pulse(const Ref<SceneObject>& object, bool on) {
    if (SceneObject* o = object.Get())
        if (BubbleFast* pulse = o->Get<BubbleFast>()) pulse->SetPulse(on);
}

void Play(const Ref<SoundSource>& sound) {
    if (SoundSource* s = sound.Get()) {
        s->Owner().SetActive(true);
        // Tested after SetActive, so a sound that showing its object has already started is not
        // started twice.
        if (!s->IsPlaying()) s->Play();
    }
}

}  // namespace

void GameOver::OnCreated() {
    levelpref = GetScene().Services().Get<SavedStore>().GetInt(keys::kLevel, 0);
}

void GameOver::OnFirstRun() {
    // The level may have been left from a dialog that stopped the game; the typing and the
    // buttons' delays run on game time.
    GetScene().Clock().SetTimeScale(1.0f);
    SavedStore& store = GetScene().Services().Get<SavedStore>();
    // Drawn before the outcome is read, so a lost level also replaces the saved earning, though
    // only ShowWon pays it. The + 1 lets 3999 itself be drawn.
    const int earning = GetScene().Services().Get<Random>().Range(kLeastEarning, kMostEarning + 1);
    store.SetInt(keys::kEarning, earning);
    totalEarning = earning;
    GetScene().Services().Get<ScreenSettings>().neverSleep = true;
    const std::string outcome = store.GetText(keys::kGameOver);
    if (outcome == "LevelComplete") {
        ShowWon();
    } else if (outcome == "Crash") {
        ShowLost();
    } else {
        Log::Line(Owner().Path() + ": saved \"GameOver\" is \"" + outcome +
                  "\"; neither banner is shown");
    }
    Log::Line("TotalearningGameover :" + std::to_string(store.GetInt(keys::kTotalEarning, 0)));
}

void GameOver::ShowWon() {
    SavedStore& store = GetScene().Services().Get<SavedStore>();
    // Must run while saved "Level" is still the level just played. A repeat is harmless: with
    // "Level" 3, a first call raises "UnlockedLevel" from 3 to 4, and the next finds them unequal
    // and adds nothing.
    LevelCompleteDialog::UnlockNextLevel(store);
    Show(levelComplete);
    // The tenth level has no next one: Next there would build a level that does not exist.
    const bool more = CareerLevel::HasNext(CareerLevel::Saved(store, Owner().Path()));
    // With "Level" 8 the button pulses and can be pressed; with 9 both are switched off.
    Pulse(nextButton, more);
    if (SceneObject* next = nextButton.Get())
        if (Button* button = next->Get<Button>()) button->interactable = more;
    // Reads back what OnFirstRun has just saved, so the amount typed and the amount paid are the
    // same.
    const int earning = store.GetInt(keys::kEarning, 0);
    TypeEarning(":  $" + std::to_string(earning));
    totalEarning = AddCash(store, earning).after;
    Play(musicSource);
}

void GameOver::ShowLost() {
    Show(crash);
    Pulse(restart, true);
    TypeEarning(":  $0");
    Play(source);
}

void GameOver::TypeEarning(const std::string& line) const {
    TextWidget* text = EarningText.Get();
    if (!text) return;
    // With a Typing component the line starts after kTypingStart; without one it appears at once.
    if (Typing* typing = text->Owner().Get<Typing>()) {
        typing->Typer(line, kTypingStart);
    } else {
        text->text = line;
    }
}

void GameOver::OnFrame() {
    const InputState* input = GetScene().Services().Find<InputState>();
    // Escape leaves "Level" alone, so the same level is played again, as with restart but without
    // the cover.
    if (input && input->Pressed(Key::Escape)) Leave("GamePlay", false);
}

void GameOver::Leave(const char* sceneName, bool behindCover) const {
    Show(loading);
    Engine* engine = GetScene().Services().Find<Engine>();
    // Without an engine the loading object is shown but no scene is requested.
    if (!engine) return;
    if (behindCover) {
        engine->LoadBehindCover(sceneName);
    } else {
        engine->RequestLoad(sceneName);
    }
}

void GameOver::NextBtnFun() {
    SavedStore& store = GetScene().Services().Get<SavedStore>();
    const int level = CareerLevel::Saved(store, Owner().Path());
    // Saved before leaving, because GameManager reads "Level" when the new scene creates it. Level
    // 4 becomes 5, while 9 would give 10 and is clamped back to 9.
    store.SetInt(keys::kLevel, CareerLevel::Clamp(level + 1));
    Leave("GamePlay", false);
}

void GameOver::RestartBtnFun() {
    Leave("GamePlay", true);
}

void GameOver::HomeBtnFun() {
    Leave("MainMenu", false);
}

void GameOver::RateUs(const std::string& link) {
    GetScene().Services().Get<LinkOpener>().Open(link);
}

void GameOver::Describe(ComponentInfoBuilder<GameOver>& d) {
    d.Name("GameOver");
    d.Field("crash", &GameOver::crash);
    d.Field("levelComplete", &GameOver::levelComplete);
    d.Field("loading", &GameOver::loading);
    d.Field("nextButton", &GameOver::nextButton);
    d.Field("restart", &GameOver::restart);
    d.Field("EarningText", &GameOver::EarningText);
    d.Field("totalEarning", &GameOver::totalEarning);
    d.Field("levelpref", &GameOver::levelpref);
    d.Field("source", &GameOver::source);
    d.Field("musicSource", &GameOver::musicSource);
    d.Operation("NextBtnFun", &GameOver::NextBtnFun);
    d.Operation("RestartBtnFun", &GameOver::RestartBtnFun);
    d.Operation("HomeBtnFun", &GameOver::HomeBtnFun);
    d.Operation("RateUs", &GameOver::RateUs);
}

}  // namespace wf
