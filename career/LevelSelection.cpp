/*
 * Reads the saved progress when the screen is created, opens the level buttons up to it and keeps
 * Play hidden until one of them is pressed. LoadLevel holds the pick in picked_; play saves it for
 * the level scene, marks the game as career, and leaves the load itself to PlayOnDelay a moment
 * later. unlockLevelNum is the shared limit: UnlockLevels, through Pulse, and LoadLevel both go by
 * it, so it has to be read before either runs.
 */
#include "career/LevelSelection.h"

#include <algorithm>
#include <string>

#include "career/bubbleEffect.h"
#include "platform/core/Log.h"
#include "platform/scene/RequiredRef.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenes/Engine.h"
#include "platform/store/SavedStore.h"
#include "platform/time/GameClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenSettings.h"
#include "state/CustomGameManager.h"
#include "state/SavedKeys.h"

namespace wf {

Ref<LevelSelection> LevelSelection::instance;

namespace {

constexpr float kSceneVolume = 0.1f;

void Load(const Scene& scene, const std::string& sceneName) {
    if (Engine* engine = scene.Services().Find<Engine>()) engine->RequestLoad(sceneName);
}

void Show(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

SavedStore& LevelSelection::Store() const {
    return GetScene().Services().Get<SavedStore>();
}

void LevelSelection::OnCreated() {
    GetScene().Services().Get<ScreenSettings>().neverSleep = true;
    instance = this;
    // Must come before UnlockLevels, which pulses by the member as well as opening by its
    // argument.
    unlockLevelNum = ReadUnlockedLevel();
    UnlockLevels(unlockLevelNum);
    if (TextWidget* cash = Required(TotalEarning, *this, "TotalEarning"))
        cash->text = std::to_string(Store().GetInt(keys::kTotalEarning, 0));
    // picked_ is still -1 here, so Play stays out of reach until LoadLevel accepts a level.
    Show(PlayButton, false);
}

int LevelSelection::ReadUnlockedLevel() {
    SavedStore& store = Store();
    const int saved = store.GetInt(keys::kUnlockedLevel, 0);
    // The default makes a key that is absent read as 0, and this write then leaves it present with
    // that value.
    if (saved == 0) store.SetInt(keys::kUnlockedLevel, 0);
    // The upper bound is 10 and not 9, since 10 is the state with all levels open. A saved 12 is
    // held to 10 and a saved -3 to 0; 7 passes unchanged.
    const int held = std::clamp(saved, 0, kLevels);
    // The saved value stays as it is: a bad one is read as the nearest real progress, never
    // written over.
    if (held != saved)
        Log::Line(Owner().Path() + ": saved \"UnlockedLevel\" " + std::to_string(saved) +
                  " is outside 0.." + std::to_string(kLevels) + "; read as " +
                  std::to_string(held));
    return held;
}

void LevelSelection::OnFirstRun() {
    GetScene().Clock().SetTimeScale(1.0f);
    levelNumber = 1;
    if (SoundSource* sound = soundsource.Get()) sound->SetVolume(kSceneVolume);
}

// Null stands for both an index outside the list and an empty entry, so Open and Pulse each need a
// single check.
SceneObject* LevelSelection::LevelButton(int level) const {
    if (level < 0 || level >= static_cast<int>(levelsHolder.size())) return nullptr;
    return levelsHolder[level].Get();
}

void LevelSelection::UnlockLevels(int num) {
    // num is the highest level to open, not a count: 0 opens level 0 alone, 3 opens 0..3, and 10
    // is cut to 9. Nothing is closed again, so a smaller num later locks no button.
    const int last = std::min(num, kLevels - 1);
    for (int j = 0; j <= last; ++j) Open(j);
    // "UnlockedLevel" 10 means all ten are open; there is no eleventh button, so the tenth pulses.
    Pulse(std::min(unlockLevelNum, kLevels - 1));
}

void LevelSelection::Open(int level) const {
    SceneObject* button = LevelButton(level);
    if (!button) {
        Log::Line(Owner().Path() + ": LevelSelection.levelsHolder has no button for level " +
                  std::to_string(level + 1));
        return;
    }
    if (SceneObject* lockMark = button->Child(0)) lockMark->SetActive(false);
    if (Button* press = button->Get<Button>()) press->interactable = true;
}

void LevelSelection::Pulse(int level) const {
    if (SceneObject* button = LevelButton(level)) {
        if (bubbleEffect* pulse = button->Get<bubbleEffect>()) pulse->Enable();
    }
}

void LevelSelection::LoadLevel(int levelNum) {
    if (levelNum < 0 || levelNum >= kLevels) {
        Log::Line(Owner().Path() + ": LoadLevel(" + std::to_string(levelNum) +
                  ") names no level; levels are 0.." + std::to_string(kLevels - 1));
        return;
    }
    // Equal is allowed: with unlockLevelNum 3, levels 0..3 can be picked. A locked level leaves
    // the earlier pick and Play as they were.
    if (levelNum > unlockLevelNum) return;
    picked_ = levelNum;
    Show(PlayButton, true);
}

void LevelSelection::play() {
    if (picked_ < 0) {
        Log::Line(Owner().Path() + ": play pressed before a level was picked; staying here");
        return;
    }
    // Saved counting from 0, so the button shown as 4 stores 3.
    Store().SetInt(keys::kLevel, picked_);
    // A level runs no battle manager; a battle runs no GameManager; the menus that lead into
    // GamePlay choose, through this flag.
    CustomGameManager::Instance().career = true;
    Show(LevelScrolls, false);
    Show(loading, true);
    // PlayOnDelay is asked for by name, which has to match the one registered in Describe.
    After(kPlayDelay, "PlayOnDelay");
}

void LevelSelection::PlayOnDelay() {
    if (SoundSource* sound = soundsource.Get()) sound->SetVolume(0.0f);
    Load(GetScene(), "GamePlay");
}

void LevelSelection::Bact_To_VS() {
    Show(LevelScrolls, false);
    Show(loading, true);
    Load(GetScene(), "vehicleSelection");
}

void LevelSelection::Describe(ComponentInfoBuilder<LevelSelection>& d) {
    d.Name("LevelSelection");
    d.Field("PlayButton", &LevelSelection::PlayButton);
    d.Field("loading", &LevelSelection::loading);
    d.Field("levelsHolder", &LevelSelection::levelsHolder);
    d.Field("LevelScrolls", &LevelSelection::LevelScrolls);
    d.Field("TotalEarning", &LevelSelection::TotalEarning);
    d.Field("soundsource", &LevelSelection::soundsource);
    d.Field("unlockLevelNum", &LevelSelection::unlockLevelNum);
    d.Field("levelNumber", &LevelSelection::levelNumber);
    d.Field("isRateUS", &LevelSelection::isRateUS);
    d.Operation("UnlockLevels", &LevelSelection::UnlockLevels);
    d.Operation("LoadLevel", &LevelSelection::LoadLevel);
    d.Operation("play", &LevelSelection::play);
    d.Operation("PlayOnDelay", &LevelSelection::PlayOnDelay);
    d.Operation("Bact_To_VS", &LevelSelection::Bact_To_VS);
}

}  // namespace wf
