// The HUD pieces' own rules, without a scene: what they say and when, and where a marker goes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/DamageFlash.h"
#include "battle/KillFeed.h"
#include "battle/MatchHud.h"
#include "battle/RespawnCountdown.h"
#include "battle/RivalMarkers.h"
#include "battle/Speedometer.h"
#include "battle/StartCountdown.h"

namespace wf {
namespace {

TEST(MatchHudView, EachModeShowsOnlyWhatMeansSomethingInIt) {
    struct Case {
        const char* mode;
        bool career;
        HudView view;
    };
    for (const Case c :
         {Case{"DeathMatch", false, {false, false}}, Case{"CaptureTheFlag", false, {false, true}},
          Case{"FreeForAll", false, {false, false}},
          // a career level keeps whatever mode the last battle left behind
          Case{"CaptureTheFlag", true, {true, false}}, Case{"DeathMatch", true, {true, false}},
          Case{"", false, {false, false}}}) {
        EXPECT_EQ(MatchHud::ViewFor(c.mode, c.career), c.view) << c.mode << " " << c.career;
    }
}

TEST(StartCountdownTiming, CountsThreeTwoOneGoThenClears) {
    struct Case {
        float at;
        const char* label;
    };
    for (const Case c : {Case{0.0f, "3"}, Case{0.99f, "3"}, Case{1.0f, "2"}, Case{1.5f, "2"},
                         Case{2.0f, "1"}, Case{2.99f, "1"}, Case{3.0f, "GO"}, Case{3.79f, "GO"},
                         Case{3.8f, ""}, Case{60.0f, ""}, Case{-0.1f, ""}, Case{NAN, ""}}) {
        EXPECT_EQ(StartCountdown::Label(c.at), c.label) << c.at;
    }
    // Each word lands large and settles to its own size before the next.
    EXPECT_FLOAT_EQ(StartCountdown::ScaleAt(1.0f), 1.6f);
    EXPECT_FLOAT_EQ(StartCountdown::ScaleAt(1.5f), 1.0f);
    EXPECT_FLOAT_EQ(StartCountdown::ScaleAt(3.0f), 1.6f);
    EXPECT_GT(StartCountdown::ScaleAt(2.1f), 1.0f);
}

TEST(RespawnCountdownLabel, ShowsWholeSecondsLeftRoundedUp) {
    struct Case {
        float remaining;
        const char* label;
    };
    for (const Case c : {Case{3.0f, "Back in 3"}, Case{2.01f, "Back in 3"}, Case{2.0f, "Back in 2"},
                         Case{1.2f, "Back in 2"}, Case{1.0f, "Back in 1"}, Case{0.01f, "Back in 1"},
                         Case{0.0f, ""}, Case{-0.5f, ""}, Case{NAN, ""}}) {
        EXPECT_EQ(RespawnCountdown::Label(c.remaining), c.label) << c.remaining;
    }
}

TEST(KillFeedText, NamesThePlayersKillsAndStaysNeutralForOthers) {
    EXPECT_EQ(KillFeed::Line("Scorpion", true, false), "You destroyed Scorpion");
    EXPECT_EQ(KillFeed::Line("Scorpion", false, false), "Scorpion was destroyed");
    // the player's own car, whoever hit it last
    EXPECT_EQ(KillFeed::Line("ScorpionPlayer", false, true), "You were destroyed");
    EXPECT_EQ(KillFeed::Line("ScorpionPlayer", true, true), "You were destroyed");
}

TEST(KillFeedFade, StaysFullThenFadesToNothing) {
    struct Case {
        float age;
        float opacity;
    };
    for (const Case c : {Case{0.0f, 1.0f}, Case{3.0f, 1.0f}, Case{3.5f, 0.5f}, Case{3.75f, 0.25f},
                         Case{4.0f, 0.0f}, Case{9.0f, 0.0f}}) {
        EXPECT_NEAR(KillFeed::OpacityAt(c.age, 4.0f, 1.0f), c.opacity, 1e-5f) << c.age;
    }
    EXPECT_EQ(KillFeed::OpacityAt(1.0f, 2.0f, 0.0f), 1.0f);  // no fade: full, then gone
    EXPECT_EQ(KillFeed::OpacityAt(2.0f, 2.0f, 0.0f), 0.0f);
}

TEST(DamageFlashFade, PeaksAtTheHitAndIsGoneLongAfter) {
    struct Case {
        float since;
        float opacity;
    };
    for (const Case c : {Case{0.0f, 1.0f}, Case{0.2f, 0.25f}, Case{0.4f, 0.0f}, Case{5.0f, 0.0f},
                         Case{1e9f, 0.0f}, Case{-1.0f, 0.0f}}) {
        EXPECT_NEAR(DamageFlash::OpacityAt(c.since, 0.4f), c.opacity, 1e-5f) << c.since;
    }
    EXPECT_EQ(DamageFlash::OpacityAt(0.0f, 0.0f), 0.0f);
}

TEST(SpeedometerReading, KilometresAnHourEitherWay) {
    struct Case {
        float metresPerSecond;
        const char* reading;
    };
    for (const Case c : {Case{0.0f, "0 km/h"}, Case{10.0f, "36 km/h"}, Case{-10.0f, "36 km/h"},
                         Case{22.0f, "79 km/h"}, Case{0.1f, "0 km/h"}, Case{NAN, "0 km/h"},
                         Case{INFINITY, "0 km/h"}}) {
        EXPECT_EQ(Speedometer::Reading(c.metresPerSecond), c.reading) << c.metresPerSecond;
    }
}

TEST(RivalMarkerPlace, OnlyRivalsOutOfViewGetAMarkerOnTheirSide) {
    const float tanHalf = std::tan(glm::radians(30.0f));  // 60 degrees high
    const float aspect = 16.0f / 9.0f;
    struct Case {
        Vec3 inView;
        bool marked;
        bool right;
        float down;  // checked to within 0.05
    };
    for (const Case c : {
             Case{{0, 0, 30}, false, false, 0},       // straight ahead
             Case{{15, 0, 30}, false, false, 0},      // ahead, inside the right edge
             Case{{0, 0, -30}, true, false, 1},       // straight behind
             Case{{40, 0, 30}, true, true, 0.05f},    // just past the right edge
             Case{{-40, 0, 30}, true, false, 0.05f},  // the same on the left
             Case{{30, 0, 0}, true, true, 0.33f},     // square to the right
             Case{{30, 0, -30}, true, true, 0.66f},   // behind and to the right
             Case{{0, 40, 30}, true, false, 0},       // high above the view
         }) {
        const auto mark = RivalMarkers::Place(c.inView, tanHalf, aspect);
        ASSERT_EQ(mark.has_value(), c.marked) << c.inView.x << "," << c.inView.z;
        if (!mark) continue;
        EXPECT_EQ(mark->right, c.right) << c.inView.x << "," << c.inView.z;
        EXPECT_NEAR(mark->down, c.down, 0.05f) << c.inView.x << "," << c.inView.z;
    }
    // A narrow portrait screen sees less to the sides.
    EXPECT_FALSE(RivalMarkers::Place({15, 0, 30}, tanHalf, aspect));
    EXPECT_TRUE(RivalMarkers::Place({15, 0, 30}, tanHalf, 720.0f / 1280.0f));
}

}  // namespace
}  // namespace wf
