/*
 * Opens the mode page in a small menu scene, calls its handlers by name and samples the widgets
 * after set numbers of 1/60 s frames, so the checks pin down the order and rough timing of its
 * animations. Each row of kModes runs through the three parameterised tests: picking a mode,
 * backing out of it, and backing out before the pick has finished. The two plain tests cover
 * opening and folding the whole page. Object names, resting positions and the heading text appear
 * both in the table and in the scene built by OpenPage, so the two have to change together.
 */
#include "battle/MyModeSelection.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/ui/UiRect.h"
#include "state/CustomGameManager.h"
#include "tests/battle/MenuFixture.h"

namespace wf::test {
namespace {

// One mode's expectations. `pick` and `back` are handler names given to Page().Call, while
// `button`, `panel` and `others` are names of children under "/Modes". `mode` serves both as the
// value expected in battleMode and as the suffix of the test name.
struct ModeCase {
    const char* pick;
    const char* back;
    const char* mode;
    const char* heading;
    const char* button;
    // Has to equal the x that OpenPage gives the same button, since backing out is expected to
    // bring the button back to exactly this place.
    float restingX;
    const char* panel;
    int totalPlayers;  ///< what the opened panel writes with player 2
    // The buttons that must vanish while this mode is picked: the two other modes and Career. The
    // page's Back button is checked apart from these because it returns earlier.
    const char* others[3];
};

const ModeCase kModes[] = {
    {"PlayDeathMatch",
     "BackFromDeathMatch",
     "DeathMatch",
     "DEATH MATCH",
     "DM",
     -564.0f,
     "DMPanel",
     4,
     {"CTF", "FFA", "Career"}},
    {"PlayCaptureTheFlag",
     "BackFromCaptureTheFlag",
     "CaptureTheFlag",
     "CAPTURE THE FLAG",
     "CTF",
     -187.0f,
     "CTFPanel",
     4,
     {"DM", "FFA", "Career"}},
    {"PlayFreeForAll",
     "BackFromFreeForAll",
     "FreeForAll",
     "Free For All",
     "FFA",
     188.0f,
     "FFAPanel",
     2,
     {"DM", "CTF", "Career"}},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ModeCase. With it a failing case prints as "DeathMatch" instead of as raw bytes.
void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.mode;
}

/// The mode page as the menu scene holds it: buttons at their resting places, the page's panel
/// folded, the background clear and the three setup panels hidden.
class MyModeSelectionTest : public MenuFixture, public ::testing::WithParamInterface<ModeCase> {
  protected:
    void OpenPage() {
        // The height of 40 is deliberately not zero: a slide that wrote the whole position instead
        // of x alone would lose it, and the pick test would notice.
        auto at = [](const char* name, float x) {
            return json{{"name", name}, {"position", {x, 40, 0}}};
        };
        json page = {{"type", "MyModeSelection"},
                     {"panel", "Panel"},
                     {"bg", "Bg"},
                     {"deathMatchButton", "DM"},
                     {"captureTheFlagButton", "CTF"},
                     {"freeForAllButton", "FFA"},
                     {"careerButton", "Career"},
                     {"panelBackButton", "Back"},
                     {"deathMatchPanel", "DMPanel"},
                     {"captureTheFlagPanel", "CTFPanel"},
                     {"freeForAllPanel", "FFAPanel"},
                     {"headingText", "Heading"},
                     {"earningText", "Earning"}};
        // Panel starts with a y scale of 0 and Bg with an opacity of 0, so the opening test can
        // only reach its 1.0 values if the page really runs its unfold and fade.
        json children = {{{"name", "Panel"}, {"scale", {1, 0, 1}}},
                         {{"name", "Bg"}, {"components", {{{"type", "UiRect"}, {"opacity", 0.0}}}}},
                         at("DM", -564),
                         at("CTF", -187),
                         at("FFA", 188),
                         {{"name", "Career"}},
                         {{"name", "Back"}},
                         Panel("DMPanel", "DeathMatchPanel"),
                         Panel("CTFPanel", "CaptureTheFlagPanel"),
                         Panel("FFAPanel", "FreeForAllPanel"),
                         Text("Heading", "MODE SELECTION"),
                         Text("Earning")};
        Open({{"objects", {{{"name", "Modes"}, {"components", {page}}, {"children", children}}}}});
    }
    MyModeSelection& Page() { return *At("/Modes").Get<MyModeSelection>(); }
    bool Shown(const std::string& name) { return At("/Modes/" + name).ActiveSelf(); }
    std::string Heading() { return TextAt("/Modes/Heading"); }
    float HeadingAlpha() { return At("/Modes/Heading").Get<TextWidget>()->color.a; }
    Vec3 Position(const std::string& name) { return At("/Modes/" + name).placement.localPosition; }
    Vec3 Scale(const std::string& name) { return At("/Modes/" + name).placement.localScale; }
};

TEST_F(MyModeSelectionTest, OpeningShowsTheSavedCashAndUnfoldsThePage) {
    OpenPage();
    EXPECT_EQ(TextAt("/Modes/Earning"), "0") << "nothing saved reads 0";
    RunFrames(10);  // 0.167 s: past the fade and the unfold
    EXPECT_FLOAT_EQ(At("/Modes/Bg").Get<UiRect>()->opacity, 1.0f);
    EXPECT_FLOAT_EQ(Scale("Panel").y, 1.0f);

    // The saved value changes while the page is already open, so switching the object off and on
    // is what makes the page read the store again.
    Store().SetInt("TotalEarning", 73125);
    At("/Modes").SetActive(false);
    At("/Modes").SetActive(true);
    EXPECT_EQ(TextAt("/Modes/Earning"), "73125");
}

TEST_P(MyModeSelectionTest, PickingAModeCentresItsButtonAndOpensItsPanel) {
    const ModeCase& m = GetParam();
    OpenPage();
    ASSERT_TRUE(Page().Call(m.pick));
    EXPECT_EQ(CustomGameManager::Instance().battleMode, m.mode);
    EXPECT_TRUE(Logged(std::string("Analytics LevelStarted: Mod_Selection, ") + m.mode));
    EXPECT_TRUE(Shown(m.panel));
    EXPECT_EQ(CustomGameManager::Instance().totalPlayers, m.totalPlayers)
        << "the opened panel writes its choice";
    for (const char* other : m.others) EXPECT_FALSE(Shown(other)) << other;
    EXPECT_FALSE(Shown("Back"));

    // The heading still has its old text after 6 frames and the new one after 10, so the swap must
    // fall between 0.1 s and 0.167 s, while the heading is faded.
    RunFrames(6);  // 0.1 s
    EXPECT_EQ(Heading(), "MODE SELECTION");
    RunFrames(4);  // 0.167 s
    EXPECT_EQ(Heading(), m.heading);
    RunFrames(8);  // 0.3 s
    EXPECT_FLOAT_EQ(Position(m.button).x, 0.0f);
    EXPECT_FLOAT_EQ(Position(m.button).y, 40.0f) << "only the horizontal position moves";
    // The vectors are compared exactly, so the z scale of 0 is part of the expectation and not
    // only the growth to 1.2.
    EXPECT_EQ(Scale(m.button), Vec3(1.2f, 1.2f, 0.0f));
}

TEST_P(MyModeSelectionTest, BackingOutRestoresTheListAndKeepsTheMode) {
    const ModeCase& m = GetParam();
    OpenPage();
    Page().Call(m.pick);
    // Half a second is longer than the 0.3 s by which the pick test finds the button settled, so
    // the way back starts here from a finished pick.
    RunFrames(30);
    ASSERT_TRUE(Page().Call(m.back));
    EXPECT_TRUE(Shown("Back")) << "the page's back button comes back at once";
    EXPECT_FALSE(Shown(m.panel));
    RunFrames(10);  // 0.167 s
    EXPECT_EQ(Heading(), "MODE SELECTION");
    // The other buttons wait for the way back to finish: still hidden at 10 frames, shown by 18.
    // Only the page's Back button returns at once.
    for (const char* other : m.others) EXPECT_FALSE(Shown(other)) << other << " before 0.2 s";
    RunFrames(8);  // 0.3 s
    for (const char* other : m.others) EXPECT_TRUE(Shown(other)) << other;
    EXPECT_FLOAT_EQ(Position(m.button).x, m.restingX);
    EXPECT_EQ(Scale(m.button), Vec3(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(CustomGameManager::Instance().battleMode, m.mode);
}

TEST_P(MyModeSelectionTest, ABackPressedDuringThePickLeavesTheButtonAtRestAndTheHeadingOpaque) {
    const ModeCase& m = GetParam();
    OpenPage();
    Page().Call(m.pick);
    RunFrames(9);  // mid-slide, mid-fade
    // Proves that the fade is under way at 0.15 s. Without this guard a faster animation would
    // turn the test into a repeat of the plain way back.
    ASSERT_LT(HeadingAlpha(), 0.9f);
    Page().Call(m.back);
    // A full second lets anything left over from the pick play out. A slide that was not stopped
    // would end at x 0 and a half-done fade would leave the alpha below 1.
    RunFrames(60);
    EXPECT_FLOAT_EQ(HeadingAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(Position(m.button).x, m.restingX);
    EXPECT_EQ(Scale(m.button), Vec3(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(Heading(), "MODE SELECTION");
}

// GoogleTest wants unique suffixes without spaces, so the name comes from `mode` and not from
// `heading`, as in "CAPTURE THE FLAG".
INSTANTIATE_TEST_SUITE_P(Modes, MyModeSelectionTest, ::testing::ValuesIn(kModes),
                         [](const auto& p) { return std::string(p.param.mode); });

TEST_F(MyModeSelectionTest, DisableMeFoldsThePageThenHidesIt) {
    OpenPage();
    RunFrames(12);
    Page().DisableMe();
    // The fold is complete after 9 frames while the object is still active, and 2 frames later it
    // is gone. Hiding it any earlier would cut the fold short.
    RunFrames(9);  // 0.15 s
    EXPECT_TRUE(At("/Modes").ActiveSelf());
    EXPECT_FLOAT_EQ(Scale("Panel").y, 0.0f);
    EXPECT_FLOAT_EQ(At("/Modes/Bg").Get<UiRect>()->opacity, 1.0f);
    RunFrames(2);  // 0.183 s
    EXPECT_FALSE(At("/Modes").ActiveSelf());
}

}  // namespace
}  // namespace wf::test
