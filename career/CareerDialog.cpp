/*
 * Settles a finished career run when the dialog is shown, then leads the player to a restart or
 * the main menu. Showing it reads the shared counts, displays them, pays the reward into the saved
 * cash, clears counts and stops game time. Both exits set time running again and clear all counts
 * before fading in a cover, and the scene load follows after a delay. Reading must come before
 * clearing, or the reward would be worked out from zeros.
 */
#include "career/CareerDialog.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenes/Engine.h"
#include "platform/services/Analytics.h"
#include "platform/store/SavedStore.h"
#include "platform/time/GameClock.h"
#include "platform/ui/UiTweens.h"
#include "state/Cash.h"
#include "state/CustomGameManager.h"

namespace wf {

namespace {

constexpr long long kPerCar = 200;
constexpr long long kPerCheckpoint = 20;
constexpr float kCoverSeconds = 1.0f;
// Slightly longer than the fade, so the cover is opaque before the scene changes.
constexpr float kLeaveDelay = 1.1f;

void ResetCounts() {
    CustomGameManager& setup = CustomGameManager::Instance();
    setup.checkPoints = 0;
    setup.destroyedCars = 0;
}

// An unset widget is skipped, so a dialog without some of its texts still pays.
void Write(const Ref<TextWidget>& widget, const std::string& text) {
    if (TextWidget* w = widget.Get()) w->text = text;
}

}  // namespace

SavedStore& CareerDialog::Store() const {
    return GetScene().Services().Get<SavedStore>();
}

void CareerDialog::SetTimeScale(float scale) const {
    GetScene().Clock().SetTimeScale(scale);
}

void CareerDialog::Load(const char* sceneName) const {
    // Without an Engine service the request is dropped and the current scene stays.
    if (Engine* engine = GetScene().Services().Find<Engine>()) engine->RequestLoad(sceneName);
}

void CareerDialog::OnShown() {
    Announce(Store());
    CustomGameManager& setup = CustomGameManager::Instance();
    const int checkPoints = setup.checkPoints;
    const int destroyedCars = setup.destroyedCars;
    ShowCounts(checkPoints, destroyedCars);
    Pay(checkPoints, destroyedCars);
    // Checkpoints are cleared here only if the scene has a player object; otherwise they last
    // until ReStart or GoHome. Destroyed cars are cleared either way, so showing the dialog again
    // does not pay for them twice.
    if (GetScene().FindWithTag(tags::kPlayer)) setup.checkPoints = 0;
    setup.destroyedCars = 0;
    SetTimeScale(0.0f);
}

void CareerDialog::ShowCounts(int checkPoints, int destroyedCars) {
    shownCheckPoints_ = checkPoints;
    shownDestroyedCars_ = destroyedCars;
    Write(checkPointsText, "CHECKPOINTS : " + std::to_string(checkPoints));
    Write(destroyedCarsText, "DESTROYED CARS : " + std::to_string(destroyedCars));
}

// Three cars and five checkpoints earn 600 + 100 = 700, plus the bonus.
void CareerDialog::Pay(int checkPoints, int destroyedCars) {
    // Counts and the bonus come from play and scene data: the sum is made in 64 bits and the
    // saved cash keeps it inside what it can hold.
    const long long reward = SaturatingProduct(destroyedCars, kPerCar) +
                             SaturatingProduct(checkPoints, kPerCheckpoint) + Bonus();
    Write(rewardText, "REWARD : $" + std::to_string(reward));
    const SavedSum sum = AddCash(Store(), reward);
    // Records what the balance really gained, which is less than the reward when the saved cash
    // hits its limit. Widening first keeps the subtraction in 64 bits.
    paid_ = static_cast<long long>(sum.after) - sum.before;
}

void CareerDialog::LeaveWithCover(const char* operation) {
    // The cover is optional: without it the delay and the scene change still happen.
    if (UiRect* cover = LoadingScreen.Get()) {
        // Activated before the fade starts, so that the cover can be seen while it fades in.
        cover->Owner().SetActive(true);
        UiTweens::FadeTo(*cover, 1.0f, kCoverSeconds);
    } else {
        Log::Line(Owner().Path() + ": LoadingScreen is not set; the scene changes uncovered");
    }
    After(kLeaveDelay, operation);
}

void CareerDialog::ReStart() {
    // Undoes the stop made in OnShown, so the game does not leave this scene with time at zero.
    SetTimeScale(1.0f);
    ResetCounts();
    LeaveWithCover("RestartGame");
}

// Runs after the delay set in ReStart, so the event is recorded just before the load; GoHome
// records its own at once.
void CareerDialog::RestartGame() {
    Analytics::Record(AnalyticsEvent::LevelStarted, "Restart", Context());
    // Restarting means loading the current scene again by its own name.
    Load(GetScene().Name().c_str());
}

void CareerDialog::GoHome() {
    Analytics::Record(AnalyticsEvent::LevelStarted, "GoHome", Context());
    SetTimeScale(1.0f);
    ResetCounts();
    LeaveWithCover("LoadMainMenu");
}

void CareerDialog::LoadMainMenu() {
    Load("MainMenu");
}

}  // namespace wf
