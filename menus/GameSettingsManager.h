#pragma once

#include <string>
#include <vector>

#include "platform/audio/SoundSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/ui/UiRect.h"

namespace wf {

class SavedStore;
class SceneObject;

/// The main menu's settings panel (controls, sound, music, shadows: each choice saved and
/// applied at once and shown by one lit marker) and the full-screen loading cover that
/// switches between the menu, the battle-mode menu and the battle showroom.
class GameSettingsManager : public Component {
  public:
    /// The settings of the open main menu; the setup panels and the showroom reach it here.
    static Ref<GameSettingsManager> instance;

    std::vector<Ref<SceneObject>> controlsGlow;  ///< 4 markers, one per control scheme
    std::vector<Ref<SceneObject>> musicglow;     ///< markers of music on (0) and off (1)
    std::vector<Ref<SceneObject>> soundsGlow;    ///< markers of sound on (0) and off (1)
    std::vector<Ref<SceneObject>> shadowGlow;    ///< markers of shadows on (0) and off (1)
    Ref<SceneObject> menu;                       ///< the main menu's own panel
    Ref<SceneObject> modeSelection;              ///< the battle-mode menu
    Ref<SceneObject> monsterSelection;           ///< the battle showroom
    Ref<SoundSource> soundAudioSource;           ///< the menu's sound; its object follows "Sound"
    Ref<SoundSource> musicAudioSource;           ///< the menu music; its object follows "Music"
    int gfxValue = 0;                            ///< written back to "Graphics" by CancelSettings
    int controlsValue = 0;        ///< saved "Controls" when created; written back by CancelSettings
    int soundsValue = 0;          ///< written back to "Sound" by CancelSettings
    int musicValue = 0;           ///< written back to "Music" by CancelSettings
    int tempValueofGraphics = 0;  ///< cleared when it first runs; nothing reads it
    Ref<UiRect> LoadingScreen;    ///< the full-screen loading cover

    /// Shows and applies every saved choice: controls, then sound, then music.
    void CheckSettings();
    /// Button: control scheme 0..3 (buttons, wheel, joystick, tilt); saves "Controls".
    void SetControls(int index);
    /// Button: 0 sound on (global volume 1), 1 off (volume 0); saves "Sound".
    void SetSound(int index);
    /// Button: 0 music on, 1 off (the music's object shown or hidden); saves "Music".
    void SetMusic(int index);
    /// Button: 0 hard shadows, anything else none; saves "Shadows".
    void EnableOrDisableShadows(int index);
    /// Button: writes the scene's values back to "Graphics", "Controls", "Sound" and "Music".
    void CancelSettings();
    /// Shows the cover and fades it in over 1 s; 1.1 s later runs this component's operation
    /// named `methodName` (the setup panels' Next, the showroom's Back). A name this component
    /// does not have is logged at once and nothing is covered.
    void EnableLoadingScreen(const std::string& methodName);
    /// Behind the cover: from the menus to the showroom.
    void DeActivateLoadingScreen();
    /// Behind the cover: from the showroom back to the battle-mode menu.
    void DeActivateMonsterSelection();
    /// Hides the cover (the delayed call after a switch); a cover going up again meanwhile stays.
    void DisableLoadingScreen();

    static void Describe(ComponentInfoBuilder<GameSettingsManager>& d);

  protected:
    void OnCreated() override;
    void OnFirstRun() override;
    void OnDestroyed() override;

  private:
    SavedStore& Store() const;
    /// Sets scheme `index` and lights its marker; false (nothing set, none lit) outside 0..3.
    bool ApplyControls(int index);
    void FadeCover(float to);
    /// Fades the cover out and hides it once the fade is over.
    void UncoverThenHide();

    /// True from EnableLoadingScreen until the cover starts to fade out again.
    bool coverRising_ = false;
};

}  // namespace wf
