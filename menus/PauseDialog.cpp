/*
 * Drives the pause dialog through one flag, isDecrease, which picks the direction of the sound
 * fade in OnFrame and also decides whether the delayed PauseGame may still act. OnShown sets the
 * flag, fills in the figures and schedules the pause; each button goes through Leave, which clears
 * the flag and restores normal speed. Resuming then fades out and hides the dialog, while Restart
 * and Home reset the volume and load a scene.
 */
#include "menus/PauseDialog.h"

#include <string>

#include "platform/audio/GameAudio.h"
#include "platform/scene/RequiredRef.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenes/Engine.h"
#include "platform/services/Analytics.h"
#include "platform/store/SavedStore.h"
#include "platform/time/GameClock.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/UiTweens.h"
#include "state/SavedKeys.h"

namespace wf {

namespace {
// Small but not zero, so game time still creeps forward: one real second adds 0.0001 s.
constexpr float kNearlyStopped = 0.0001f;
constexpr long long kScoreBase = 3500;

void LoadBehindCover(const Scene& scene, const std::string& sceneName) {
    if (Engine* engine = scene.Services().Find<Engine>()) engine->LoadBehindCover(sceneName);
}
}  // namespace

void PauseDialog::OnShown() {
    Analytics::Record(AnalyticsEvent::LevelStarted, "Pause_panel", "Paused");
    // Needed on every opening, since the button that closed the dialog before left the flag false.
    isDecrease = true;
    if (UiRect* p = Required(panel, *this, "panel")) UiTweens::FadeTo(*p, 1.0f, 1.0f);
    ShowFigures();
    // Longer than the 1 s panel fade, and the volume also needs about 1 s from full, so both can
    // finish before game time nearly stops.
    After(1.1f, "PauseGame");
}

// Missing saved values count as 0, which gives a score of 3500. With earnings of 2000 and 3
// take-downs the score is 2000 * 3 + 3500 = 9500.
void PauseDialog::ShowFigures() {
    const SavedStore& store = GetScene().Services().Get<SavedStore>();
    const int earning = store.GetInt(keys::kTotalEarning, 0);
    const int takeDowns = store.GetInt(keys::kTakeDown, 0);
    if (TextWidget* t = Required(earningText, *this, "earningText")) t->text = FormatMoney(earning);
    if (TextWidget* t = Required(takeDownText, *this, "takeDownText"))
        t->text = std::to_string(takeDowns);
    // Two 32-bit factors always fit a 64-bit product, so the figure never overflows.
    const long long score = static_cast<long long>(earning) * takeDowns + kScoreBase;
    if (TextWidget* t = Required(scoreText, *this, "scoreText")) t->text = std::to_string(score);
}

void PauseDialog::OnFrame() {
    GameAudio* audio = GetScene().Services().Find<GameAudio>();
    if (!audio) return;
    const float dt = GetScene().Clock().FrameTime();
    const float volume = audio->Volume();
    // The volume moves by the frame's game time, so a frame of 0.02 s takes 1.0 to 0.98. Once the
    // time scale is 0.0001 the steps become negligible.
    if (isDecrease) {
        if (volume > 0.0f) audio->SetVolume(volume - dt);
    } else if (volume < 1.0f) {
        audio->SetVolume(volume + dt);
    }
}

void PauseDialog::OnHidden() {
    if (UiRect* p = panel.Get()) {
        // A fade still running would otherwise undo the reset on the next frame.
        GetScene().Tweens().KillTarget(p->Owner());
        // Leaves the panel transparent, so the next opening fades in from 0.
        p->opacity = 0.0f;
    }
}

void PauseDialog::PauseGame() {
    // If resume is pressed 0.5 s after opening, this call still arrives at 1.1 s, finds the flag
    // false and leaves the speed alone.
    if (!isDecrease || !IsShown()) return;
    GetScene().Clock().SetTimeScale(kNearlyStopped);
}

void PauseDialog::Leave(const char* event) {
    Analytics::Record(AnalyticsEvent::LevelStarted, "Pause_Panel", event);
    isDecrease = false;
    GetScene().Clock().SetTimeScale(1.0f);
}

void PauseDialog::ResumeGame() {
    // Comes first so that the fade and the delayed hide start with the time scale back at 1.
    Leave("Resume_Game");
    if (UiRect* p = Required(panel, *this, "panel")) UiTweens::FadeTo(*p, 0.0f, 1.0f);
    After(1.1f, "DeActivate");
}

void PauseDialog::Restart() {
    Leave("Restart");
    RestoreVolume();
    LoadBehindCover(GetScene(), "GamePlay");
}

void PauseDialog::Home() {
    Leave("Home");
    RestoreVolume();
    LoadBehindCover(GetScene(), "MainMenu");
}

// Resuming fades the sound back in; leaving the scene gives the fade no frames to run, and the
// next scene would start silent, so the volume goes straight to where the fade would end.
void PauseDialog::RestoreVolume() {
    if (GameAudio* audio = GetScene().Services().Find<GameAudio>()) audio->SetVolume(1.0f);
}

void PauseDialog::DeActivate() {
    Owner().SetActive(false);
}

void PauseDialog::Describe(ComponentInfoBuilder<PauseDialog>& d) {
    d.Name("PauseDialog");
    d.Field("earningText", &PauseDialog::earningText);
    d.Field("takeDownText", &PauseDialog::takeDownText);
    d.Field("scoreText", &PauseDialog::scoreText);
    d.Field("panel", &PauseDialog::panel);
    d.Field("isDecrease", &PauseDialog::isDecrease);
    d.Operation("PauseGame", &PauseDialog::PauseGame);
    d.Operation("ResumeGame", &PauseDialog::ResumeGame);
    d.Operation("Restart", &PauseDialog::Restart);
    d.Operation("Home", &PauseDialog::Home);
    d.Operation("DeActivate", &PauseDialog::DeActivate);
}

}  // namespace wf
