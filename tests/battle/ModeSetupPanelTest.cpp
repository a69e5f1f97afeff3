/*
 * Runs the battle setup panels inside a loaded scene, with the same tests for each panel type in
 * kPanels. A test opens the scene with the panel hidden, shows it, steps its counts and then reads
 * the outcome both in the panel's texts and in CustomGameManager, which holds the setup. OpenPanel
 * has to come before Shown, because showing the panel is what writes its choice to the setup. A
 * second suite gives a panel bounds or starting values it must refuse and expects the load to
 * fail.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "battle/ModeSetupPanel.h"
#include "state/CustomGameManager.h"
#include "tests/battle/MenuFixture.h"

namespace wf::test {
namespace {

struct PanelCase {
    const char* type;
    int carsShown;          ///< the setup's car count when shown with player 2
    const char* textAfter;  ///< playersText after one IncreasePlayer
    int carsAfter;          ///< the setup's car count after it
};

// The team panels count both sides, so player 2 means 4 cars and player 3 means 6, shown as "3 VS
// 3". Free for all counts the cars themselves: 2, then 3.
const PanelCase kPanels[] = {
    {"DeathMatchPanel", 4, "3 VS 3", 6},
    {"CaptureTheFlagPanel", 4, "3 VS 3", 6},
    {"FreeForAllPanel", 2, "3", 3},
};

void PrintTo(const PanelCase& c, std::ostream* os) {
    *os << c.type;
}

class ModeSetupPanelTest : public MenuFixture, public ::testing::WithParamInterface<PanelCase> {
  protected:
    // Entries in `values` replace the panel's defaults. The menus start in the opposite state to
    // the one Next must leave: "MainPanel" and "Modes" active, "Showroom" hidden.
    void OpenPanel(const json& values = json::object()) {
        Open({{"objects",
               {Panel("Panel", GetParam().type, values),
                {{"name", "MainPanel"}},
                {{"name", "Modes"}},
                {{"name", "Showroom"}, {"active", false}},
                Settings()}}});
    }
    // Activates the panel and returns its component as ModeSetupPanel, whichever type the case
    // names, so one test body serves them all.
    ModeSetupPanel& Shown() {
        At("/Panel").SetActive(true);
        return *At("/Panel").Get<ModeSetupPanel>();
    }
    static CustomGameManager& Match() { return CustomGameManager::Instance(); }
    std::string TimeText() { return TextAt("/Panel/Times/Text"); }
    std::string PlayersText() { return TextAt("/Panel/Players/Text"); }
};

TEST_P(ModeSetupPanelTest, ShowingWritesTheInitialChoiceAndAStepWritesTheNewCount) {
    OpenPanel();
    Shown();
    EXPECT_EQ(Match().totalPlayers, GetParam().carsShown);
    EXPECT_EQ(Match().matchTime, 100.0f);
    EXPECT_EQ(TimeText(), "1:40");
    EXPECT_EQ(PlayersText(), "scene text") << "the count text waits for the first step";

    At("/Panel").Get<ModeSetupPanel>()->IncreasePlayer();
    EXPECT_EQ(PlayersText(), GetParam().textAfter);
    EXPECT_EQ(Match().totalPlayers, GetParam().carsAfter);
}

TEST_P(ModeSetupPanelTest, TheButtonRowsAppearAMomentAfterThePanelAndGoWithIt) {
    OpenPanel();
    Shown();
    // The rows are still hidden after six frames and up after nine, so the delay must end between
    // 0.1 s and 0.15 s.
    RunFrames(6);  // 0.1 s
    EXPECT_FALSE(At("/Panel/Players").ActiveSelf());
    EXPECT_FALSE(At("/Panel/Times").ActiveSelf());
    RunFrames(3);  // 0.15 s
    EXPECT_TRUE(At("/Panel/Players").ActiveSelf());
    EXPECT_TRUE(At("/Panel/Times").ActiveSelf());

    // Hiding needs no frame: the rows are checked right after the panel goes.
    At("/Panel").SetActive(false);
    EXPECT_FALSE(At("/Panel/Players").ActiveSelf());
    EXPECT_FALSE(At("/Panel/Times").ActiveSelf());
}

TEST_P(ModeSetupPanelTest, TheMatchTimeStepsByTenSecondsAndStopsAtItsBounds) {
    OpenPanel();
    ModeSetupPanel& panel = Shown();
    // Forty steps of 10 s take the default 100 s exactly to 500 s, so the next step is the first
    // one the bound has to stop.
    for (int i = 0; i < 40; ++i) panel.IncreaseTime();
    EXPECT_EQ(panel.matchTime, 500.0f);
    EXPECT_EQ(TimeText(), "8:20");
    panel.IncreaseTime();
    EXPECT_EQ(panel.matchTime, 500.0f);
    EXPECT_EQ(Match().matchTime, 500.0f);

    // 500 - 44 * 10 = 60, which lands on the lower bound without trying to pass it.
    for (int i = 0; i < 44; ++i) panel.DecreaseTime();
    EXPECT_EQ(panel.matchTime, 60.0f);
    EXPECT_EQ(Match().matchTime, 60.0f);
    EXPECT_EQ(TimeText(), "1:00");
    EXPECT_EQ(panel.minutes, 1.0f);
    EXPECT_EQ(panel.seconds, 0.0f);
}

TEST_P(ModeSetupPanelTest, ATimeOffTheGridMayPassItsBoundByOneStep) {
    OpenPanel({{"matchTime", 95.0}, {"maxMatchTime", 100.0}});
    ModeSetupPanel& panel = Shown();
    EXPECT_EQ(TimeText(), "1:35");
    // 95 is below 100, so the first step goes to 105; the second finds 105 above the bound and
    // changes nothing.
    panel.IncreaseTime();
    panel.IncreaseTime();
    EXPECT_EQ(panel.matchTime, 105.0f) << "the bound is tested before the step";
    EXPECT_EQ(TimeText(), "1:45");
}

TEST_P(ModeSetupPanelTest, TheCarCountStopsAtItsBoundsAndTheSetupKeepsTheLastCount) {
    OpenPanel();
    ModeSetupPanel& panel = Shown();
    // Two of the five steps count, 2 to 3 to 4; the other three meet maxPlayer. At 4 the setup
    // holds 8 cars for a team panel and 4 for free for all, twice carsShown in both.
    for (int i = 0; i < 5; ++i) panel.IncreasePlayer();
    EXPECT_EQ(panel.player, 4);
    const int atMost = Match().totalPlayers;
    EXPECT_EQ(atMost, GetParam().carsShown * 2);
    Match().totalPlayers = -7;  // a step that does nothing must not write either
    panel.IncreasePlayer();
    EXPECT_EQ(Match().totalPlayers, -7);

    for (int i = 0; i < 5; ++i) panel.DecreasePlayer();
    EXPECT_EQ(panel.player, 1);
    EXPECT_EQ(Match().totalPlayers, GetParam().carsShown / 2);
}

TEST_P(ModeSetupPanelTest, ShowingAgainWritesThePanelsChoiceOverWhatAnotherPanelWrote) {
    OpenPanel();
    ModeSetupPanel& panel = Shown();
    panel.IncreasePlayer();
    panel.IncreaseTime();
    At("/Panel").SetActive(false);
    // Stands in for another panel's choice. Showing this one again must bring back its own player
    // 3 and 110 s, not the defaults of 2 and 100 s.
    Match().totalPlayers = 99;
    Match().matchTime = 7.0f;

    At("/Panel").SetActive(true);
    EXPECT_EQ(Match().totalPlayers, GetParam().carsAfter);
    EXPECT_EQ(Match().matchTime, 110.0f);
    EXPECT_EQ(TimeText(), "1:50");
}

TEST_P(ModeSetupPanelTest, NextGoesOnToTheShowroomBehindTheLoadingCover) {
    OpenPanel();
    ModeSetupPanel& panel = Shown();
    panel.Next();
    EXPECT_TRUE(At("/Settings/Cover").ActiveSelf());
    // 68 frames are about 1.13 s, two frames more than the 1.1 s need.
    RunFrames(68);  // past the cover's 1.1 s
    EXPECT_TRUE(At("/Showroom").ActiveSelf());
    EXPECT_FALSE(At("/Modes").ActiveSelf());
    EXPECT_FALSE(At("/MainPanel").ActiveSelf());
}

// The type name becomes part of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Modes, ModeSetupPanelTest, ::testing::ValuesIn(kPanels),
                         [](const auto& p) { return std::string(p.param.type); });

struct BadPanel {
    const char* name;
    nlohmann::json values;
    const char* message;
};

void PrintTo(const BadPanel& c, std::ostream* os) {
    *os << c.name;
}

class ModeSetupPanelContentTest : public MenuFixture,
                                  public ::testing::WithParamInterface<BadPanel> {};

TEST_P(ModeSetupPanelContentTest, InconsistentBoundsStopTheLoadNamingThePanel) {
    std::string error;
    const bool opened = engine_->OpenDocument(
        "Fixture", {{"objects", {Panel("Panel", "DeathMatchPanel", GetParam().values)}}}, &error);
    EXPECT_FALSE(opened);
    EXPECT_NE(error.find("/Panel"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// Each case breaks one rule against the defaults of minPlayers 1, maxPlayer 4 and 100 s.
// MinAboveMax raises player to 5 as well, so that the count is not below its minimum and the clash
// with maxPlayer is what remains.
INSTANTIATE_TEST_SUITE_P(
    Bounds, ModeSetupPanelContentTest,
    ::testing::Values(BadPanel{"PlayerAboveMax", {{"player", 5}}, "maxPlayer"},
                      BadPanel{"MinAboveMax", {{"minPlayers", 5}, {"player", 5}}, "maxPlayer"},
                      BadPanel{"NoCarAtAll", {{"minPlayers", 0}, {"player", 0}}, "minPlayers"},
                      BadPanel{"TimeBelowMin", {{"matchTime", 50.0}}, "minMatchTime"},
                      BadPanel{"TimeAboveMax", {{"maxMatchTime", 90.0}}, "maxMatchTime"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace wf::test
