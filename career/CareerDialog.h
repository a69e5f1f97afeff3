#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/ui/TextWidget.h"
#include "platform/ui/UiRect.h"

namespace wf {

class SavedStore;

/// What the two career outcome dialogs share: on showing they report the level's counts, pay
/// for them into the saved cash, reset the counts and stop the game behind them; their buttons
/// restart, go home or move on. LevelCompleteDialog and LevelFailedDialog differ where they
/// override.
class CareerDialog : public Component {
  public:
    Ref<TextWidget> checkPointsText;
    Ref<TextWidget> destroyedCarsText;
    Ref<TextWidget> rewardText;
    Ref<UiRect> LoadingScreen;  ///< the loading cover faded in before a scene change

    /// Counts reset, cover faded in, and after 1.1 s RestartGame (button).
    virtual void ReStart();
    /// Reloads the active scene by name.
    void RestartGame();
    /// Counts reset, cover faded in, and after 1.1 s LoadMainMenu (button).
    void GoHome();
    /// Loads "MainMenu".
    void LoadMainMenu();
    /// Moves on to level selection (button); the failed dialog does nothing.
    virtual void Next() = 0;

    /// Cash actually added at the last opening (what the saved total took of the reward).
    long long PaidReward() const { return paid_; }
    /// The counts shown at the last opening, before the dialog reset them.
    int ShownCheckPoints() const { return shownCheckPoints_; }
    int ShownDestroyedCars() const { return shownDestroyedCars_; }

  protected:
    template <typename T>
    static void DescribeShared(ComponentInfoBuilder<T>& d);

    void OnShown() override;

    /// Reports the opening to analytics; the complete dialog also unlocks the next level.
    virtual void Announce(SavedStore& store) = 0;
    /// What the level pays on top of its cars and checkpoints.
    virtual long long Bonus() const = 0;
    /// The analytics text that tells the two dialogs apart ("Game_Complete", "Game_over").
    virtual const char* Context() const = 0;

    void Load(const char* sceneName) const;
    void SetTimeScale(float scale) const;
    SavedStore& Store() const;

  private:
    void ShowCounts(int checkPoints, int destroyedCars);
    void Pay(int checkPoints, int destroyedCars);
    void LeaveWithCover(const char* operation);

    long long paid_ = 0;
    int shownCheckPoints_ = 0;
    int shownDestroyedCars_ = 0;
};

template <typename T>
void CareerDialog::DescribeShared(ComponentInfoBuilder<T>& d) {
    d.Field("checkPointsText", &CareerDialog::checkPointsText);
    d.Field("destroyedCarsText", &CareerDialog::destroyedCarsText);
    d.Field("rewardText", &CareerDialog::rewardText);
    d.Field("LoadingScreen", &CareerDialog::LoadingScreen);
    d.Operation("ReStart", &CareerDialog::ReStart);
    d.Operation("RestartGame", &CareerDialog::RestartGame);
    d.Operation("GoHome", &CareerDialog::GoHome);
    d.Operation("LoadMainMenu", &CareerDialog::LoadMainMenu);
    d.Operation("Next", &CareerDialog::Next);
}

}  // namespace wf
