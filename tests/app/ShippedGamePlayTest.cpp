/*
 * Loads the shipped match scene and plays it through the engine to check its wiring, how a match
 * ends, pausing and the saved audio choices. Each test first calls OpenGamePlay, then looks
 * objects up by their scene path and steps the game with Run or engine_->Frame. Values in the
 * saved store are written before the scene is opened, so that the match starts from them. The
 * match-end test runs once for each of three modes on the same helpers.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/OutcomeReport.h"
#include "battle/Countdown.h"
#include "battle/MatchEndDialog.h"
#include "career/UIManager.h"
#include "menus/PauseDialog.h"
#include "platform/audio/GameAudio.h"
#include "platform/ui/Button.h"
#include "tests/support/MatchFlowFixture.h"

namespace wf::test {
namespace {

/// The shipped "GamePlay" scene, opened through the shipped scene list.
class ShippedGamePlayTest : public GameFixture {
  protected:
    // Returns void because ASSERT_TRUE needs a plain return; that return leaves this helper, not
    // the calling test.
    void OpenGamePlay(const char* mode, float matchTime) {
        std::string error;
        ASSERT_TRUE(OpenShippedMatch(mode, 4, matchTime, error)) << error;
    }
    // Goes depth first, each parent before its children. It makes no active check, so dialogs that
    // are still hidden are visited as well.
    void ForEachObject(const std::function<void(SceneObject&)>& visit) {
        std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
            visit(o);
            for (SceneObject* child : o.Children()) walk(*child);
        };
        for (SceneObject* root : GetScene().Roots()) walk(*root);
    }
    /// Every reference field of `c` that the scene left empty, by name.
    static std::vector<std::string> UnsetFields(const Component& c) {
        std::vector<std::string> unset;
        for (const FieldInfo& f : c.Info().fields) {
            if (f.write(c) == FieldText::Null()) unset.push_back(f.name);
        }
        return unset;
    }
};

TEST_F(ShippedGamePlayTest, LoadsWithEveryBindingResolvedAndEveryInterfaceFieldSet) {
    OpenGamePlay("DeathMatch", 100.0f);
    int buttons = 0;
    ForEachObject([&](SceneObject& o) {
        if (const Button* b = o.Get<Button>()) {
            ++buttons;
            EXPECT_EQ(b->CheckBinding(), "") << o.Path();
        }
    });
    // One pause button, 3 x 3 in the end dialogs and 3 in a pause menu make 13. The bound also
    // keeps the binding check above from passing on a scene with no buttons.
    EXPECT_GE(buttons, 13) << "pause button, three per end dialog, three per pause menu";
    for (const char* path : {"/HUD/DMEndDialog", "/HUD/CTFEndDialog", "/HUD/FFAEndDialog"}) {
        const MatchEndDialog* dialog = At(path).Get<MatchEndDialog>();
        ASSERT_NE(dialog, nullptr) << path;
        EXPECT_EQ(UnsetFields(*dialog), std::vector<std::string>{}) << path;
    }
    EXPECT_EQ(At("/HUD/DMEndDialog").Get<MatchEndDialog>()->TypeName(), "DMMEndDialog");
    EXPECT_EQ(At("/HUD/CTFEndDialog").Get<MatchEndDialog>()->TypeName(), "CTFEndDialog");
    EXPECT_EQ(At("/HUD/FFAEndDialog").Get<MatchEndDialog>()->TypeName(), "FFAEndDialog");
    const PauseDialog* pause = At("/HUD/PauseDialog").Get<PauseDialog>();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(UnsetFields(*pause), std::vector<std::string>{});
    ASSERT_TRUE(UIManager::instance);
    EXPECT_NE(UIManager::instance->PlayerHP.Get(), nullptr);
    EXPECT_NE(UIManager::instance->LoadingScreen.Get(), nullptr);
    EXPECT_NE(UIManager::instance->pauseMenu.Get(), nullptr);
    EXPECT_NE(UIManager::instance->loading.Get(), nullptr);
    EXPECT_NE(UIManager::instance->lEVEL.Get(), nullptr);
    ASSERT_TRUE(Countdown::instance);
    EXPECT_EQ(&Countdown::instance->Owner(), &At("/HUD/Clock"));
    // The test has run no frame of its own yet, so the full 100 seconds still show: 1 minute and
    // 40 seconds.
    EXPECT_EQ(At("/HUD/Clock").Get<TextWidget>()->text, "1:40");
}

struct ModeCase {
    const char* mode;
    const char* dialog;
};

class ShippedMatchEndTest : public ShippedGamePlayTest,
                            public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ShippedMatchEndTest, TheClockEndsTheMatchAndTheReportReadsTheModesDialog) {
    const ModeCase c = GetParam();
    Service<SavedStore>().SetInt("TotalEarning", 1000);
    OpenGamePlay(c.mode, 2.0f);
    // Asked for too early, the report gives a null outcome and logs the reason.
    EXPECT_TRUE(OutcomeReport(GetScene(), 1000)["outcome"].is_null());
    EXPECT_TRUE(Logged("no end dialog is shown"));
    double endedAt = -1.0;
    // The 10-second limit in game time ends the loop when no reward comes, and the assertion after
    // it then reports the failure.
    while (engine_->Clock().Time() < 10.0 && !EndRewardGiven(GetScene())) {
        engine_->Frame(1.0f / 60.0f);
        // The negative start value marks the dialog as not yet seen, so only the first frame that
        // shows it is recorded.
        if (endedAt < 0.0 && ShownEndDialog(GetScene())) endedAt = engine_->Clock().Time();
    }
    ASSERT_TRUE(EndRewardGiven(GetScene())) << c.mode;
    // The tolerance is a little more than one frame of 1/60 s, about 0.017 s, since the end can
    // only be seen at a frame boundary.
    EXPECT_NEAR(endedAt, 2.0, 0.02) << c.mode;
    // The reward comes 0.85 s after the dialog, so the loop ends near 2.85 s.
    EXPECT_NEAR(engine_->Clock().Time(), endedAt + 0.85, 0.02) << c.mode;
    EXPECT_EQ(ShownEndDialog(GetScene()), At(c.dialog).Get<MatchEndDialog>()) << c.mode;

    const nlohmann::json report = OutcomeReport(GetScene(), 1000);
    const std::string outcome = report["outcome"];
    EXPECT_TRUE(outcome == "Victory" || outcome == "Loss" || outcome == "Draw") << report.dump();
    const int reward = report["reward"];
    EXPECT_EQ(report["rewardText"], "$" + std::to_string(reward));
    EXPECT_EQ(report["cashBefore"], 1000);
    EXPECT_EQ(report["cashAfter"], 1000 + reward);
    EXPECT_EQ(report["takeDownsTotal"], Service<SavedStore>().GetInt("TakeDown"));
    EXPECT_FALSE(At("/HUD/Clock").ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Modes, ShippedMatchEndTest,
                         ::testing::Values(ModeCase{"DeathMatch", "/HUD/DMEndDialog"},
                                           ModeCase{"CaptureTheFlag", "/HUD/CTFEndDialog"},
                                           ModeCase{"FreeForAll", "/HUD/FFAEndDialog"}));

TEST_F(ShippedGamePlayTest, ThePauseButtonOpensThePauseDialogAndItsResumeButtonCloses) {
    OpenGamePlay("DeathMatch", 100.0f);
    Run(0.5f);
    ASSERT_TRUE(At("/HUD/PauseButton").Get<Button>()->Press());
    EXPECT_TRUE(At("/HUD/PauseDialog").ActiveSelf());
    Run(1.2f);
    EXPECT_FLOAT_EQ(engine_->Clock().TimeScale(), 0.0001f);
    ASSERT_TRUE(At("/HUD/PauseDialog/Panel/Resume").Get<Button>()->Press());
    // The normal speed is back at the press itself, before another frame; the dialog gets 1.2 s
    // more before it must be gone.
    EXPECT_EQ(engine_->Clock().TimeScale(), 1.0f);
    Run(1.2f);
    EXPECT_FALSE(At("/HUD/PauseDialog").ActiveSelf());
    EXPECT_EQ(Service<GameAudio>().Volume(), 1.0f);
}

// The saved sound and music choices hold in the match from its first frame.
TEST_F(ShippedGamePlayTest, SavedSoundAndMusicChoicesHoldFromTheFirstFrame) {
    struct Case {
        int sound;
        int music;
    };
    // A saved 0 means on and a 1 means off. The four pairs show that neither choice affects the
    // other.
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{0, 1}, Case{1, 1}}) {
        Service<SavedStore>().SetInt("Sound", c.sound);
        Service<SavedStore>().SetInt("Music", c.music);
        OpenGamePlay("DeathMatch", 100.0f);
        engine_->Frame(1.0f / 60.0f);
        EXPECT_EQ(At("/Audio/Effects").ActiveSelf(), c.sound == 0) << c.sound << c.music;
        // The scene's music plays on from its first opening; later ones stand in for it.
        const SceneObject* music = engine_->FindKept("Music");
        ASSERT_NE(music, nullptr);
        EXPECT_EQ(music->ActiveSelf(), c.music == 0) << c.sound << c.music;
    }
}

}  // namespace
}  // namespace wf::test
