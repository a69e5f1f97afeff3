#pragma once

#include <vector>

#include "platform/audio/SoundSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/ui/TextWidget.h"

namespace wf {

class SavedStore;
class SceneObject;

/// "LevelSelection": opens the unlocked levels' buttons, pulses the newest, lets the player
/// pick one and plays it in "GamePlay", or goes back to the garage. Buttons call it.
class LevelSelection : public Component {
  public:
    /// Level numbers 0..9, shown 1..10.
    static constexpr int kLevels = 10;
    /// Seconds between play and the load of "GamePlay".
    static constexpr float kPlayDelay = 1.0f;

    /// The level selection of the open scene; set when it is created.
    static Ref<LevelSelection> instance;

    Ref<SceneObject> PlayButton;  ///< hidden until an unlocked level is picked
    Ref<SceneObject> loading;     ///< loading indicator
    /// The ten level buttons in level order: a Button, a lock mark as first child, and a
    /// bubbleEffect left off by the scene.
    std::vector<Ref<SceneObject>> levelsHolder;
    Ref<SceneObject> LevelScrolls;  ///< the pages of level buttons
    Ref<TextWidget> TotalEarning;   ///< the saved cash
    Ref<SoundSource> soundsource;
    /// Saved "UnlockedLevel" when the scene opened, held to 0..10 (10: all ten open).
    int unlockLevelNum = 0;
    int levelNumber = 0;    ///< 1 once it runs; nothing reads it
    bool isRateUS = false;  ///< held for the scene; nothing reads it

    /// Opens levels 0..num (those that have a button) and pulses the newest: button
    /// `unlockLevelNum`, or the last one when all ten are open.
    void UnlockLevels(int num);
    /// A level button, with its level number 0..9: shows Play when that level is open.
    void LoadLevel(int levelNum);
    /// Hands the picked level to the level scene and loads it after kPlayDelay.
    void play();
    /// Loads "GamePlay"; the delayed call after play.
    void PlayOnDelay();
    /// Back to the garage "vehicleSelection".
    void Bact_To_VS();

    /// The level the player picked, or -1 before a pick.
    int PickedLevel() const { return picked_; }

    static void Describe(ComponentInfoBuilder<LevelSelection>& d);

  protected:
    void OnCreated() override;
    void OnFirstRun() override;

  private:
    SavedStore& Store() const;
    int ReadUnlockedLevel();
    SceneObject* LevelButton(int level) const;
    void Open(int level) const;
    void Pulse(int level) const;
    void Leave();

    int picked_ = -1;
};

}  // namespace wf
