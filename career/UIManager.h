#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/ui/FillImage.h"
#include "platform/ui/TextWidget.h"
#include "platform/ui/UiRect.h"

namespace wf {

class SceneObject;

/// The interface of the level scene "GamePlay", one per scene: publishes the player's health
/// bar, shows the level number, pauses and resumes, restarts, leaves for the menu, and routes
/// a finished level to the result scene "GameOver". Its operations are bound to buttons.
class UIManager : public Component {
  public:
    /// The interface of the scene now running; read by the level runtime and vehicle health.
    static Ref<UIManager> instance;

    Ref<SceneObject> pauseMenu;       ///< hidden while playing
    Ref<SceneObject> loading;         ///< loading indicator shown by BackButton
    Ref<SceneObject> gameComplete;    ///< held for the scene; nothing reads it
    Ref<SceneObject> gameFailed;      ///< held for the scene; nothing reads it
    Ref<TextWidget> lEVEL;            ///< shows saved "Level" + 1
    Ref<TextWidget> TotalCheckPoint;  ///< held for the scene; nothing reads it
    Ref<FillImage> PlayerHP;    ///< the player's health bar; vehicle health takes and fills it
    bool isPause = false;       ///< true while the pause menu is open
    bool gameOver = false;      ///< the lost flag; wins over endPosition
    bool endPosition = false;   ///< the level reached its end
    int levelNum = 0;           ///< held for the scene; nothing reads it
    bool isExit = false;        ///< cleared by No
    Ref<UiRect> LoadingScreen;  ///< full-screen cover faded in before a scene change

    /// Opens the pause menu and stops game time (scale 0).
    void pauseFunction();
    /// Closes the pause menu: time scale 1, global volume 1.
    void ResumeFun();
    /// Resets the level counts, fades the cover in, and after 1.1 s runs RestartGame.
    void ReStart();
    /// Reloads the active scene by its name.
    void RestartGame();
    /// Reloads the active scene by its build index.
    void RestartFun();
    /// Fades the cover in, and after 1.1 s runs LoadMainMenu.
    void MenuFun();
    /// Loads "MainMenu"; the delayed call after MenuFun.
    void LoadMainMenu();
    /// Shows `loading` and loads "Main Menu" (the scene list's name for the main menu).
    void BackButton();
    /// The exit question's yes: loads "Main Menu".
    void Yes();
    /// The exit question's no: time scale 1, isExit cleared.
    void No();
    /// Called by the level runtime when the last enemy is destroyed.
    void CompleteFunction();
    /// Called by the level runtime when the player's vehicle is lost.
    void FailedFunction();
    /// Raises the lost flag, as FailedFunction does (bound in the level scene).
    void Wait();
    /// Lost flag: "Earning" 0, "GameOver" "Crash", load "GameOver". Else end flag: "GameOver"
    /// "LevelComplete", load "GameOver". Else nothing.
    void GameCalculation();
    /// Saves "UnlockWeapon" 1; no advertisement is shown.
    void RewardedVideo();
    /// Bound to buttons of the level scene; they do nothing.
    void shop();
    void WatchVideoNo();

    static void Describe(ComponentInfoBuilder<UIManager>& d);

  protected:
    void OnCreated() override;
    void OnFirstRun() override;

  private:
    void ShowLevel();
    void SetTimeScale(float scale);
    /// Shows the loading cover, fades it in over 1 s, and runs `operation` after 1.1 s.
    void CoverThen(const char* operation);
};

}  // namespace wf
