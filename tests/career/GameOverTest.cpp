/*
 * Opens the result screen for a won or a lost level and checks its banner, payment, unlocking,
 * sounds and buttons. The outcome text and the level number reach the screen through the store, so
 * OpenResult writes them before it opens the scene. Other saved values, such as the cash, must
 * also be in place before the first frame, which a test runs before it reads the result. The
 * closing tests cover the pulse of the buttons and the back key.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "career/BubbleFast.h"
#include "career/GameOver.h"
#include "platform/core/Random.h"
#include "platform/ui/Button.h"
#include "tests/support/MatchFlowFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

class GameOverTest : public MatchFlowFixture {
  protected:
    static json Hidden(const char* name) { return {{"name", name}, {"active", false}}; }
    static json Pulsing(const char* name, bool button) {
        // The extra braces make this an array holding one object, which the push_back below relies
        // on.
        json components = {{{"type", "BubbleFast"}}};
        if (button)
            components.push_back({{"type", "Button"},
                                  {"target", "/Result"},
                                  {"component", "GameOver"},
                                  {"operation", "NextBtnFun"}});
        return {{"name", name}, {"components", components}};
    }
    void OpenResult(const char* outcome, int level) {
        Store().SetText("GameOver", outcome);
        Store().SetInt("Level", level);
        // The placeholder text differs from what the screen types, so the expected earning can
        // only be read back once the screen has written it.
        json earning = {{"name", "Earning"},
                        {"components",
                         {{{"type", "TextWidget"}, {"text", "old"}},
                          {{"type", "Typing"}, {"message", ""}, {"startdelay", 0.0}}}}};
        Open(
            {{"objects",
              {{{"name", "Result"},
                {"components",
                 {{{"type", "GameOver"},
                   {"crash", "Crash"},
                   {"levelComplete", "Won"},
                   {"loading", "Loading"},
                   {"nextButton", "Next"},
                   {"restart", "Restart"},
                   {"EarningText", "Earning"},
                   {"source", "Lost"},
                   {"musicSource", "Music"}}}},
                {"children",
                 {Hidden("Crash"),
                  Hidden("Won"),
                  Hidden("Loading"),
                  Pulsing("Next", true),
                  Pulsing("Restart", false),
                  earning,
                  {{"name", "Lost"}, {"components", {{{"type", "SoundSource"}, {"clip", "lose"}}}}},
                  {{"name", "Music"},
                   {"components", {{{"type", "SoundSource"}, {"clip", "win"}}}}}}}}}}});
    }
    GameOver& Result() { return *At("/Result").Get<GameOver>(); }
    bool PulseOn(const char* path) { return At(path).Get<BubbleFast>()->Pulsing(); }
    int SoundPlays(const char* path) { return At(path).Get<SoundSource>()->PlayCount(); }
};

TEST_F(GameOverTest, AWonLevelPaysARandomEarningFrom3000To3999) {
    std::set<int> earnings;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        // A fresh store for each seed, so that a round starts from exactly 500 and not from the
        // sum of the rounds before. It has to come first, because the Store() calls below must
        // reach the new store.
        engine_->Services().Install<SavedStore>(std::make_unique<MemoryStore>());
        Service<Random>().Seed(seed);
        Store().SetInt("TotalEarning", 500);
        OpenResult("LevelComplete", 2);
        Run(1.0f / 60.0f);
        const int earning = Store().GetInt("Earning");
        EXPECT_GE(earning, 3000);
        EXPECT_LE(earning, 3999);
        EXPECT_EQ(Store().GetInt("TotalEarning"), 500 + earning);
        EXPECT_EQ(Result().totalEarning, 500 + earning);
        earnings.insert(earning);
    }
    // 40 draws from 1000 possible values seldom repeat, so 20 leaves ample room for chance while
    // still ruling out a constant earning.
    EXPECT_GT(earnings.size(), 20u) << "drawn anew each time";
}

TEST_F(GameOverTest, AWonLevelShowsItsBannerTypesTheEarningAndUnlocks) {
    Store().SetInt("UnlockedLevel", 2);
    OpenResult("LevelComplete", 2);
    // Set before the first frame: the earning has to be typed within the 2 s run below even though
    // the scene begins with time stopped.
    engine_->Clock().SetTimeScale(0.0f);  // left from a dialog that stopped the level
    Run(1.0f / 60.0f);
    EXPECT_TRUE(At("/Result/Won").ActiveSelf());
    EXPECT_FALSE(At("/Result/Crash").ActiveSelf());
    EXPECT_EQ(Store().GetInt("UnlockedLevel"), 3);
    EXPECT_EQ(SoundPlays("/Result/Music"), 1);
    EXPECT_EQ(SoundPlays("/Result/Lost"), 0);
    EXPECT_TRUE(PulseOn("/Result/Next"));
    EXPECT_FALSE(PulseOn("/Result/Restart"));
    EXPECT_NE(TextAt("/Result/Earning"), ":  $" + std::to_string(Store().GetInt("Earning")))
        << "typing starts after 1 s";
    Run(2.0f);
    EXPECT_EQ(TextAt("/Result/Earning"), ":  $" + std::to_string(Store().GetInt("Earning")));
    EXPECT_TRUE(Logged("TotalearningGameover :" + std::to_string(Store().GetInt("TotalEarning"))));
}

TEST_F(GameOverTest, TheNextButtonIsUsableWhileALevelFollows) {
    // The tenth level (9) has no next one; a damaged save past it is read as the tenth.
    for (const int level : {0, 8, 9, 10, 12}) {
        OpenResult("LevelComplete", level);
        Run(1.0f / 60.0f);
        const bool usable = level < 9;
        EXPECT_EQ(At("/Result/Next").Get<Button>()->interactable, usable) << level;
        EXPECT_EQ(PulseOn("/Result/Next"), usable) << level;
    }
}

TEST_F(GameOverTest, ALostLevelShowsNoEarningAndLeavesTheCash) {
    Store().SetInt("TotalEarning", 1234);
    // Level 3 is also the newest unlocked one, so a win would raise this to 4; staying at 3 shows
    // that the outcome decides.
    Store().SetInt("UnlockedLevel", 3);
    OpenResult("Crash", 3);
    Run(2.5f);
    EXPECT_TRUE(At("/Result/Crash").ActiveSelf());
    EXPECT_FALSE(At("/Result/Won").ActiveSelf());
    EXPECT_EQ(TextAt("/Result/Earning"), ":  $0");
    EXPECT_EQ(Store().GetInt("TotalEarning"), 1234);
    EXPECT_EQ(Store().GetInt("UnlockedLevel"), 3);
    EXPECT_TRUE(PulseOn("/Result/Restart"));
    EXPECT_EQ(SoundPlays("/Result/Lost"), 1);
    EXPECT_EQ(SoundPlays("/Result/Music"), 0);
}

// Only Next changes the saved level, from 4 to 5. The loading picture has to be up straight after
// the call, while the scene itself may take up to 0.5 s to change.
TEST_F(GameOverTest, TheButtonsLeaveForTheirScenes) {
    struct Case {
        const char* operation;
        const char* scene;
        int level;
    };
    for (const Case c : {Case{"NextBtnFun", "GamePlay", 5}, Case{"RestartBtnFun", "GamePlay", 4},
                         Case{"HomeBtnFun", "MainMenu", 4}}) {
        OpenResult("LevelComplete", 4);
        Run(1.0f / 60.0f);
        Result().Call(c.operation);
        EXPECT_TRUE(At("/Result/Loading").ActiveSelf()) << c.operation;
        Run(0.5f);
        EXPECT_EQ(SceneName(), c.scene) << c.operation;
        EXPECT_EQ(Store().GetInt("Level"), c.level) << c.operation;
    }
}

// The saved level is brought into 0..9 before 1 is added, and the sum is capped at 9. So -3
// becomes 0 and then 1, where adding first would end at 0, and 10 becomes 9 and stays there.
TEST_F(GameOverTest, NextNeverSavesALevelBeyondTheTenth) {
    struct Case {
        int saved;
        int next;
    };
    for (const Case c : {Case{8, 9}, Case{9, 9}, Case{10, 9}, Case{-3, 1}}) {
        OpenResult("LevelComplete", c.saved);
        Run(1.0f / 60.0f);
        // Called directly, because on the tenth level the button is not interactable; the method
        // has to keep the limit on its own.
        Result().NextBtnFun();
        Run(0.5f);
        EXPECT_EQ(SceneName(), "GamePlay") << c.saved;
        EXPECT_EQ(Store().GetInt("Level"), c.next) << c.saved;
    }
}

TEST_F(GameOverTest, ThePulseBreathesTwoPercentInRealTimeAndStopsWhenHidden) {
    OpenResult("LevelComplete", 1);
    Run(1.0f / 60.0f);
    engine_->Clock().SetTimeScale(0.0f);
    SceneObject& next = At("/Result/Next");
    float smallest = 1.0f;
    // Starts at 0 so that the first scale measured replaces it. The 60 frames make 1 s of real
    // time, enough for the pulse to reach both of its ends, 0.98 and 1.0.
    float largest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        engine_->Frame(1.0f / 60.0f);
        smallest = std::min(smallest, next.placement.localScale.x);
        largest = std::max(largest, next.placement.localScale.x);
    }
    EXPECT_NEAR(smallest, 0.98f, 0.003f);
    EXPECT_NEAR(largest, 1.0f, 0.003f);
    next.SetActive(false);
    EXPECT_FALSE(PulseOn("/Result/Next"));
    // Hiding the button freezes the scale wherever the pulse had brought it, so the test compares
    // with this value and not with 1.
    const float held = next.placement.localScale.x;
    Run(0.5f);
    EXPECT_EQ(next.placement.localScale.x, held);
}

}  // namespace
}  // namespace wf::test

#include "platform/input/InputState.h"

namespace wf::test {
namespace {

TEST_F(GameOverTest, TheBackKeyGoesBackToTheLevel) {
    InputState input;
    // Lent to the engine before the scene opens, so that the test can set the key states by hand.
    engine_->Services().Borrow(input);
    OpenResult("Crash", 1);
    Run(0.2f);
    input.down[static_cast<std::size_t>(Key::Escape)] = true;  // held, not just pressed
    Run(0.1f);
    EXPECT_EQ(SceneName(), "Fixture");
    // The held key alone left the scene as it was; this flag is what makes the screen leave, and
    // the level's scene is open by the end of the second frame.
    input.pressed[static_cast<std::size_t>(Key::Escape)] = true;
    engine_->Frame(1.0f / 60.0f);
    engine_->Frame(1.0f / 60.0f);
    EXPECT_EQ(SceneName(), "GamePlay");
}

}  // namespace
}  // namespace wf::test
