/*
 * Showing the pause dialog fills in the saved figures, fades its panel in and the sound out, and
 * slows time almost to a stop after 1.1 seconds. Resuming undoes this and hides the dialog after
 * another 1.1 seconds, while Restart and Home reset time and sound at once and load a scene. The
 * tests open an inactive dialog, activate it with Show, and run to just before and just after each
 * moment of change.
 */
#include <gtest/gtest.h>

#include "menus/PauseDialog.h"
#include "platform/audio/GameAudio.h"
#include "platform/ui/UiRect.h"
#include "tests/support/MatchFlowFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

class PauseDialogTest : public MatchFlowFixture {
  protected:
    // The dialog starts inactive, so nothing runs until Show and the test's times count from
    // there. The panel starts at opacity 0, as the fade-in expects to raise it.
    void OpenDialog() {
        json panel = {{"name", "Panel"},
                      {"components", {{{"type", "UiRect"}, {"opacity", 0.0}}}},
                      {"children", {Text("Earning"), Text("TakeDowns"), Text("Score")}}};
        Open({{"objects",
               {{{"name", "Pause"},
                 {"active", false},
                 {"components",
                  {{{"type", "PauseDialog"},
                    {"earningText", "Panel/Earning"},
                    {"takeDownText", "Panel/TakeDowns"},
                    {"scoreText", "Panel/Score"},
                    {"panel", "Panel"}}}},
                 {"children", {panel}}}}}});
    }
    void Show() { At("/Pause").SetActive(true); }
    PauseDialog& Dialog() { return *At("/Pause").Get<PauseDialog>(); }
    float Opacity() { return At("/Pause/Panel").Get<UiRect>()->opacity; }
    float TimeScale() { return engine_->Clock().TimeScale(); }
    float Volume() { return Service<GameAudio>().Volume(); }
};

TEST_F(PauseDialogTest, ShowsTheSavedFigures) {
    struct Case {
        bool saved;
        int earning;
        int takeDowns;
        const char* cash;
        const char* score;
    };
    for (const Case c :
         {Case{false, 0, 0, "$0", "3500"}, Case{true, 2500, 4, "$2500", "13500"},
          Case{true, 2147483647, 2147483647, "$2147483647", "4611686014132424109"}}) {
        // A new store for each case keeps the figures of one out of the next. The first case saves
        // nothing and so checks the defaults: 0 x 0 + 3500 gives 3500.
        engine_->Services().Install<SavedStore>(std::make_unique<MemoryStore>());
        if (c.saved) {
            Store().SetInt("TotalEarning", c.earning);
            Store().SetInt("TakeDown", c.takeDowns);
        }
        OpenDialog();
        Show();
        EXPECT_EQ(TextAt("/Pause/Panel/Earning"), c.cash);
        EXPECT_EQ(TextAt("/Pause/Panel/TakeDowns"), std::to_string(c.takeDowns));
        // The second case gives 2500 x 4 + 3500 = 13500. The third multiplies the largest 32-bit
        // int by itself, far beyond 32 bits, so the product must be widened before it is taken.
        EXPECT_EQ(TextAt("/Pause/Panel/Score"), c.score)
            << "earning x take-downs + 3500, in 64 bits";
    }
}

TEST_F(PauseDialogTest, FadesInAndNearlyStopsTimeAfter11Seconds) {
    OpenDialog();
    Show();
    EXPECT_TRUE(Logged("Analytics LevelStarted: Pause_panel, Paused"));
    Run(1.0f);
    EXPECT_FLOAT_EQ(Opacity(), 1.0f);
    EXPECT_NEAR(Volume(), 0.0f, 1e-4f) << "the sound fades out over about 1 s";
    // This brings the total to 1.05 seconds, just short of the slowdown; the next Run takes it to
    // 1.15, just past it.
    Run(0.05f);
    EXPECT_EQ(TimeScale(), 1.0f) << "not before 1.1 s";
    Run(0.1f);
    EXPECT_FLOAT_EQ(TimeScale(), 0.0001f);
    Run(10.0f);
    EXPECT_FLOAT_EQ(TimeScale(), 0.0001f) << "only a button restores normal time";
    EXPECT_EQ(Volume(), 0.0f);
}

TEST_F(PauseDialogTest, ResumeBringsTimeAndSoundBackAndThenHidesTheDialog) {
    OpenDialog();
    Show();
    Run(1.5f);
    ASSERT_FLOAT_EQ(TimeScale(), 0.0001f);
    ASSERT_TRUE(Dialog().Call("ResumeGame"));
    EXPECT_TRUE(Logged("Analytics LevelStarted: Pause_Panel, Resume_Game"));
    EXPECT_EQ(TimeScale(), 1.0f);
    // Half a second into a rise of about one second, so the volume should be near 0.5; the wide
    // bounds leave room for frame steps.
    Run(0.5f);
    EXPECT_GT(Volume(), 0.3f);
    EXPECT_LT(Volume(), 0.7f);
    // At 1.05 seconds after resuming the dialog must still be there, and at 1.15 it must be gone.
    Run(0.55f);
    EXPECT_TRUE(At("/Pause").ActiveSelf()) << "hidden only 1.1 s after resuming";
    Run(0.1f);
    EXPECT_FALSE(At("/Pause").ActiveSelf());
    EXPECT_EQ(Volume(), 1.0f);
    EXPECT_EQ(Opacity(), 0.0f);
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(PauseDialogTest, SilenceBeforeThePauseStaysDownAndResumeEndsAtFullVolume) {
    Service<GameAudio>().SetVolume(0.0f);
    OpenDialog();
    Show();
    // Checks every frame for a second, since a fade that began from full volume would be heard in
    // between and still end at 0.
    for (int i = 0; i < 60; ++i) {
        engine_->Frame(1.0f / 60.0f);
        ASSERT_EQ(Volume(), 0.0f) << "frame " << i;
    }
    // Resuming aims at full volume and not at the level before the pause, so it ends at 1 even
    // though the sound was silent to begin with.
    Dialog().ResumeGame();
    Run(1.2f);
    EXPECT_EQ(Volume(), 1.0f);
}

TEST_F(PauseDialogTest, AResumeBeforeTheNearStopIsNotFrozenAfterwards) {
    OpenDialog();
    Show();
    Run(0.5f);
    Dialog().ResumeGame();
    // The slowdown falls due 1.1 seconds after the opening, but the resumed dialog hides only at
    // 0.5 + 1.1 = 1.6. It is therefore still active at that moment, and hiding cannot be what
    // holds the slowdown back.
    Run(2.0f);
    EXPECT_EQ(TimeScale(), 1.0f)
        << "the PauseGame call still pending from the opening must not freeze play";
    EXPECT_FALSE(At("/Pause").ActiveSelf());
}

TEST_F(PauseDialogTest, HidingSetsThePanelTransparentAtOnce) {
    OpenDialog();
    Show();
    Run(0.5f);
    ASSERT_GT(Opacity(), 0.0f);
    At("/Pause").SetActive(false);
    // Read with no frame in between, so the reset has to happen as the dialog is switched off.
    EXPECT_EQ(Opacity(), 0.0f);
    Run(0.2f);
    EXPECT_EQ(Opacity(), 0.0f) << "the fade-in does not carry on under a hidden dialog";
}

TEST_F(PauseDialogTest, RestartAndHomeSetNormalTimeBeforeTheirSceneLoads) {
    struct Case {
        const char* operation;
        const char* event;
        const char* scene;
    };
    for (const Case c : {Case{"Restart", "Pause_Panel, Restart", "GamePlay"},
                         Case{"Home", "Pause_Panel, Home", "MainMenu"}}) {
        OpenDialog();
        Show();
        Run(1.2f);
        ASSERT_FLOAT_EQ(TimeScale(), 0.0001f) << c.operation;
        ASSERT_LT(Service<GameAudio>().Volume(), 0.1f)
            << "the sound faded out while the dialog opened";
        // No frame runs between this call and the CoverShown check, so time and sound must be back
        // to normal while the old scene is still open. The single frame after that brings the new
        // scene in.
        ASSERT_TRUE(Dialog().Call(c.operation));
        EXPECT_EQ(Service<GameAudio>().Volume(), 1.0f)
            << c.operation << ": the next scene must not start silent";
        EXPECT_TRUE(Logged(std::string("Analytics LevelStarted: ") + c.event)) << c.operation;
        EXPECT_FALSE(Dialog().isDecrease);
        EXPECT_EQ(TimeScale(), 1.0f) << c.operation;
        EXPECT_TRUE(engine_->CoverShown()) << c.operation;
        engine_->Frame(1.0f / 60.0f);
        EXPECT_EQ(SceneName(), c.scene) << c.operation;
        EXPECT_EQ(TimeScale(), 1.0f) << c.operation;
    }
}

}  // namespace
}  // namespace wf::test
