#pragma once

#include <string>

#include "platform/audio/SoundSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"

namespace wf {

class SceneObject;

/// The main menu "MainMenu": starts the career, toggles the menu's panels, asks the advertising
/// layer for its pages and quits. Its operations are bound to the menu's buttons.
class MainMenuScript : public Component {
  public:
    /// Held for the privacy notice; nothing reads it.
    static bool PPolicy;

    Ref<SceneObject> settingsPanel;
    Ref<SceneObject> exitPanel;
    Ref<SceneObject> privacyPolicyPanel;
    Ref<SceneObject> WatchVideo;    ///< the watch-a-video offer; shown by shop, hidden by No
    Ref<SceneObject> loadingpanel;  ///< shown while the career's first scene loads
    // Panel flags; nothing reads them.
    bool isExit = false;
    bool isPrivacyPolicy = false;
    bool isLevelSelection = false;
    bool isSettingsPanel = false;
    Ref<SoundSource> Gamesounds;   ///< the menu's sound: full volume here, silent on Play
    Ref<SoundSource> MusicButton;  ///< held for the scene

    /// Starts the career: the loading panel, the menu's sound silenced, "vehicleSelection".
    void Play();
    /// The publisher's other games, through the advertising layer.
    void MoreApps();
    /// The store's rate-this-game prompt, through the advertising layer.
    void RateUs();
    void PrivacyPolicy();
    /// The exit dialog's yes: asks the engine to quit after this frame.
    void YesExit();
    /// The exit dialog being opened, for analytics only.
    void extadd();
    /// The exit dialog's no, for analytics only.
    void noadbtn();
    void shop();
    void No();
    /// Shows `menu` when it is hidden and hides it when it is shown (a panel bound by a button).
    void EnableMenu(SceneObject& menu);
    /// Bound in the scene; there is no video to watch, so it does nothing.
    void RewardedVideo();

    static void Describe(ComponentInfoBuilder<MainMenuScript>& d);

  protected:
    void OnFirstRun() override;
};

}  // namespace wf
