#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "battle/Countdown.h"
#include "battle/DMManager.h"
#include "tests/support/MatchFlowFixture.h"

namespace wf::test {
namespace {

/// A Death Match manager whose end dialog is a plain object, and a hidden clock.
class CountdownTest : public MatchFlowFixture {
  protected:
    void OpenClock(const std::string& mode, float matchTime, bool showManager = true) {
        CustomGameManager::Instance().matchTime = matchTime;
        Open({{"objects",
               {{{"name", "DM"},
                 {"active", false},
                 {"components", {{{"type", "DMManager"}, {"endDialog", "/End"}}}}},
                {{"name", "End"}, {"active", false}},
                {{"name", "Clock"},
                 {"active", false},
                 {"components",
                  {{{"type", "TextWidget"}}, {{"type", "Countdown"}, {"text", "."}}}}}}}});
        if (showManager) At("/DM").SetActive(true);
        // The manager writes its own mode into the setup when shown; the clock reads what is there
        // then.
        CustomGameManager::Instance().battleMode = mode;
    }
    void ShowClock() { At("/Clock").SetActive(true); }
    Countdown& Clock() { return *At("/Clock").Get<Countdown>(); }
    std::string Shown() { return TextAt("/Clock"); }
    bool MatchEnded() { return At("/End").ActiveSelf(); }
    void Frames(int count, float seconds) {
        for (int i = 0; i < count; ++i) engine_->Frame(seconds);
    }
};

TEST_F(CountdownTest, EndsTheMatchOnTheFirstFrameAfterTheMatchTimeHasPassed) {
    OpenClock("DeathMatch", 100.0f);
    ShowClock();
    EXPECT_EQ(Shown(), "1:40");
    EXPECT_FALSE(Clock().stop);
    EXPECT_EQ(Countdown::instance.Get(), &Clock());
    constexpr float kFrame = 0.125f;  // exact in binary, so 800 frames are exactly 100 s
    Frames(800, kFrame);
    EXPECT_FALSE(MatchEnded()) << "at exactly 100 s the clock reads 0 and has not gone below it";
    EXPECT_FALSE(DMManager::Instance->IsGameOver());
    EXPECT_TRUE(At("/Clock").ActiveSelf());
    Frames(1, kFrame);
    EXPECT_TRUE(MatchEnded());
    EXPECT_TRUE(DMManager::Instance->IsGameOver());
    EXPECT_TRUE(Clock().stop);
    EXPECT_FALSE(At("/Clock").ActiveSelf()) << "the clock hides itself";
    EXPECT_EQ(Shown(), "0:00") << "the display keeps the last value it wrote";
}

TEST_F(CountdownTest, LongMatchesEndOnTheFrameTheirTimeRunsOut) {
    // Frames of 1/60 s as the headless runner and a 60 Hz window give them; the clock ends on the
    // first frame that takes the time left below zero, as exact arithmetic counts it.
    constexpr float kFrame = 1.0f / 60.0f;
    for (const float matchTime : {5440.0f, 17200.0f, 36000.0f}) {
        const long double ratio =
            static_cast<long double>(matchTime) / static_cast<long double>(kFrame);
        ASSERT_GT(std::abs(ratio - std::round(ratio)), 1e-3L) << "pick a time off a frame edge";
        const auto expected = static_cast<long long>(std::floor(ratio)) + 1;
        OpenClock("DeathMatch", matchTime);
        engine_->Frame(kFrame);
        ShowClock();  // takes the frame in progress off at once
        long long frames = 1;
        while (!MatchEnded() && frames < expected + 60LL * 60) {
            engine_->Frame(kFrame);
            ++frames;
        }
        EXPECT_EQ(frames, expected) << matchTime << " s";
    }
}

TEST_F(CountdownTest, ShowsTheTimeLeftRoundedWithSecondsCappedAt59) {
    OpenClock("DeathMatch", 100.0f);
    ShowClock();
    struct Case {
        float from;
        const char* shown;
    };
    for (const Case c : {Case{100.0f, "1:40"}, Case{65.2f, "1:05"}, Case{59.7f, "0:59"},
                         Case{0.3f, "0:00"}, Case{119.6f, "1:59"}, Case{600.0f, "10:00"}}) {
        Clock().startTimer(c.from);  // no frame has run yet: the first step takes nothing off
        EXPECT_EQ(Shown(), c.shown) << c.from;
    }
}

TEST_F(CountdownTest, RefreshesFiveTimesASecondAndAddTimeShowsAtTheNextRefresh) {
    OpenClock("DeathMatch", 100.0f);
    ShowClock();
    constexpr float kFrame = 0.0625f;
    Frames(1, kFrame);
    Clock().AddTime();
    EXPECT_FLOAT_EQ(Clock().timeLeft, 109.9375f);
    EXPECT_EQ(Shown(), "1:40") << "no refresh before 0.2 s";
    Frames(2, kFrame);
    EXPECT_EQ(Shown(), "1:40");
    Frames(1, kFrame);  // 0.25 s: the first refresh after 0.2 s
    EXPECT_EQ(Shown(), "1:50");
}

TEST_F(CountdownTest, ATimeWrittenStraightIntoTimeLeftCountsForTheStepAndAddTime) {
    OpenClock("DeathMatch", 100.0f);
    ShowClock();
    Clock().timeLeft = 2.0f;
    Clock().AddTime();
    EXPECT_FLOAT_EQ(Clock().timeLeft, 12.0f);
    Clock().timeLeft = 0.5f;
    Run(0.45f);
    EXPECT_FALSE(MatchEnded());
    Run(0.1f);
    EXPECT_TRUE(MatchEnded()) << "the clock ran from the written 0.5 s, not from 100 s";
}

TEST_F(CountdownTest, APausedGameUsesNoMatchTime) {
    OpenClock("DeathMatch", 2.0f);
    ShowClock();
    Run(1.0f);
    engine_->Clock().SetTimeScale(0.0f);
    const float left = Clock().timeLeft;
    const std::string shown = Shown();
    Run(30.0f);
    EXPECT_FLOAT_EQ(Clock().timeLeft, left);
    EXPECT_EQ(Shown(), shown);
    EXPECT_FALSE(MatchEnded());
    engine_->Clock().SetTimeScale(1.0f);
    Run(0.9f);
    EXPECT_FALSE(MatchEnded());
    Run(0.2f);
    EXPECT_TRUE(MatchEnded());
}

TEST_F(CountdownTest, AMatchTimeOfZeroOrLessEndsTheMatchInsideStartTimer) {
    for (const float matchTime : {0.0f, -5.0f}) {
        OpenClock("DeathMatch", matchTime);
        engine_->Frame(
            1.0f / 60.0f);  // the clock is shown in a frame of some length, as after a scene load
        ShowClock();
        EXPECT_TRUE(MatchEnded()) << matchTime << ": no further frame was needed";
        EXPECT_TRUE(Clock().stop) << matchTime;
        EXPECT_FALSE(At("/Clock").ActiveSelf()) << matchTime;
    }
}

TEST_F(CountdownTest, AMatchTimeOfZeroOrLessEndsTheMatchAsTheFirstSceneOpens) {
    // Before the first frame the clock has taken no time off, so the step alone would leave 0 s
    // on it and the match would run a frame it has no time for.
    for (const float matchTime : {0.0f, -5.0f}) {
        CustomGameManager::ResetForNewProcess();
        CustomGameManager::Instance().battleMode = "DeathMatch";
        CustomGameManager::Instance().matchTime = matchTime;
        Open({{"objects",
               {{{"name", "DM"}, {"components", {{{"type", "DMManager"}, {"endDialog", "/End"}}}}},
                {{"name", "End"}, {"active", false}},
                {{"name", "Clock"},
                 {"components",
                  {{{"type", "TextWidget"}}, {{"type", "Countdown"}, {"text", "."}}}}}}}});
        ASSERT_EQ(engine_->Clock().FrameTime(), 0.0f) << "no frame has run yet";
        EXPECT_TRUE(MatchEnded()) << matchTime;
        EXPECT_TRUE(Clock().stop) << matchTime;
        EXPECT_FALSE(At("/Clock").ActiveSelf()) << matchTime;
    }
}

TEST_F(CountdownTest, StopsAndHidesWithoutEndingAMatchWhenTheModeHasNoManager) {
    struct Case {
        const char* mode;
        bool showManager;
        const char* logged;
    };
    for (const Case c :
         {Case{"deathmatch", true, "names no match"}, Case{"CaptureTheFlag", true, "no CTFManager"},
          Case{"DeathMatch", false, "no DMManager"}}) {
        log_->Clear();
        OpenClock(c.mode, 0.5f, c.showManager);
        ShowClock();
        Run(0.6f);
        EXPECT_FALSE(MatchEnded()) << c.mode;
        EXPECT_TRUE(Clock().stop) << c.mode;
        EXPECT_FALSE(At("/Clock").ActiveSelf()) << c.mode;
        EXPECT_TRUE(Logged(c.logged)) << c.mode;
    }
}

TEST_F(CountdownTest, ShowingTheClockAgainRestartsFromTheMatchTime) {
    OpenClock("DeathMatch", 0.5f);
    ShowClock();
    Run(0.6f);
    ASSERT_TRUE(Clock().stop);
    CustomGameManager::Instance().matchTime = 30.0f;
    ShowClock();
    EXPECT_FALSE(Clock().stop);
    EXPECT_FLOAT_EQ(Clock().timeLeft, 30.0f - engine_->Clock().FrameTime());
    EXPECT_EQ(Shown(), "0:30");
}

TEST_F(CountdownTest, ANonFiniteMatchTimeIsLoggedAndCannotKeepTheMatchGoingForever) {
    OpenClock("DeathMatch", std::numeric_limits<float>::quiet_NaN());
    engine_->Frame(1.0f / 60.0f);
    ShowClock();
    EXPECT_TRUE(Logged("Countdown cannot start from"));
    EXPECT_TRUE(MatchEnded());
}

}  // namespace
}  // namespace wf::test
