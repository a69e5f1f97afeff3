// The match HUD as the shipped "GamePlay" scene builds it, run headless: what each mode shows,
// what the feed, the counts and the flash do as a match goes, and a layout that keeps clear of
// the health bar, the clock, the pause button and the on-screen controls on every screen.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "battle/RivalMarkers.h"
#include "combat/HealthPlayer.h"
#include "platform/render/FontAtlas.h"
#include "platform/time/GameClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextWidget.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRect.h"
#include "platform/vehicles/PlayerVehicle.h"
#include "state/CustomGameManager.h"
#include "tests/support/GameFixture.h"

namespace wf::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
/// The smallest HUD text, in window pixels, in a window taller than wide.
constexpr float kLeastPortraitTextPixels = 18.0f;

// Opens matches by mode and reads the HUD by scene path. The readers look at the live scene, so a
// test has to run at least one frame after a change before it asks what is shown.
class ShippedHudTest : public GameFixture {
  protected:
    // Returns a bool, so a test can stop on it with ASSERT_TRUE; the loader's error text is
    // already reported here, together with the mode.
    bool OpenMatch(const char* mode, bool career = false) {
        std::string error;
        const bool opened = OpenShippedMatch(mode, 6, 100.0f, error, career);
        if (!opened) ADD_FAILURE() << mode << ": " << error;
        return opened;
    }
    bool Shown(const std::string& path) { return At(path).ActiveInHierarchy(); }
    std::string Text(const std::string& path) { return At(path).Get<TextWidget>()->text; }
    // Null while the player's car is lost, until the new one comes.
    SceneObject* PlayersCar() { return Service<PlayerVehicle>().Current(); }
    /// Runs frames until `done` holds or `seconds` of game time went by; false on the timeout.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const double end = engine_->Clock().Time() + seconds;
        while (engine_->Clock().Time() < end) {
            // The frame comes before the test, so `done` never sees the state from before the
            // call, and it is also asked after the last frame.
            engine_->Frame(kFrame);
            if (done()) return true;
        }
        return false;
    }
    /// The first car tagged `tag` that is not the player's.
    SceneObject* Other(const char* tag) {
        // Compares by object, not by name. With no other car of that tag the result is null, which
        // the tests assert against before they use it.
        for (SceneObject* car : GetScene().FindAllWithTag(tag))
            if (car != PlayersCar()) return car;
        return nullptr;
    }
};

TEST_F(ShippedHudTest, EachModeShowsItsOwnLabelsAndOnlyTheMarksThatMeanSomethingInIt) {
    struct Case {
        const char* mode;
        bool career;
        bool teamScores;    // "your team" and "rivals" under the two scores
        bool soloScore;     // "your kills" under the one score
        bool levelText;     // the career level's number
        bool captureMarks;  // the capture point's ring, beacon and arrow
    };
    // The last case is the second one played as a career level: the mode stays the same, but the
    // team labels and the capture marks go and the level number comes.
    for (const Case c : {Case{"DeathMatch", false, true, false, false, false},
                         Case{"CaptureTheFlag", false, true, false, false, true},
                         Case{"FreeForAll", false, false, true, false, false},
                         Case{"CaptureTheFlag", true, false, false, true, false}}) {
        const std::string what = std::string(c.mode) + (c.career ? " career" : "");
        ASSERT_TRUE(OpenMatch(c.mode, c.career)) << what;
        Run(1.0f);
        EXPECT_EQ(Shown("/HUD/MatchStatus/MyLabel"), c.teamScores) << what;
        EXPECT_EQ(Shown("/HUD/MatchStatus/EnemyLabel"), c.teamScores) << what;
        EXPECT_EQ(Shown("/HUD/FFAStatus/SoloLabel"), c.soloScore) << what;
        EXPECT_EQ(Shown("/HUD/Level"), c.levelText) << what;
        EXPECT_EQ(Shown("/Arena/CapturePoint/Ring"), c.captureMarks) << what;
        EXPECT_EQ(Shown("/Arena/CapturePoint/Beacon"), c.captureMarks) << what;
        EXPECT_EQ(Shown("/HUD/DirectionArrow/Arrow"), c.captureMarks) << what;
        // Only what is drawn changes: the capture point's trigger stands in every mode.
        EXPECT_TRUE(Shown("/Arena/CapturePoint")) << what;
        EXPECT_TRUE(Shown("/HUD/Speed")) << what;
        // The unit is five characters long with its space. A shorter text would make the unsigned
        // subtraction wrap, and substr would then throw.
        EXPECT_EQ(Text("/HUD/Speed").substr(Text("/HUD/Speed").size() - 5), " km/h") << what;
    }
    // Read from the last match opened, the career one, where these labels are hidden; a hidden
    // text still holds its words.
    EXPECT_EQ(Text("/HUD/MatchStatus/MyLabel"), "your team");
    EXPECT_EQ(Text("/HUD/MatchStatus/EnemyLabel"), "rivals");
    EXPECT_EQ(Text("/HUD/FFAStatus/SoloLabel"), "your kills");
}

TEST_F(ShippedHudTest, TheStartCountRunsThreeTwoOneGoOnGameSecondsThenGoes) {
    ASSERT_TRUE(OpenMatch("DeathMatch"));
    struct Change {
        std::string label;
        double at;
    };
    std::vector<Change> changes;
    const double start = engine_->Clock().Time();
    // Matches no label, so the first frame is recorded as a change and the list begins with the 3.
    std::string last = "?";
    while (engine_->Clock().Time() - start < 5.0) {
        engine_->Frame(kFrame);
        // Hiding the label counts as a change too, which gives the fifth entry at 3.8 s.
        const std::string now = Shown("/HUD/StartCountdown") ? Text("/HUD/StartCountdown") : "";
        if (now != last) changes.push_back({now, engine_->Clock().Time() - start});
        last = now;
    }
    // Has to stop the test on a wrong count, because the loop below reads five entries by index.
    ASSERT_EQ(changes.size(), 5u);
    const Change expected[] = {{"3", 0.0}, {"2", 1.0}, {"1", 2.0}, {"GO", 3.0}, {"", 3.8}};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(changes[i].label, expected[i].label) << i;
        // 2.5 frames are about 0.042 s. The 3 is first seen after one frame, at about 0.017 s, and
        // still counts as 0.0.
        EXPECT_NEAR(changes[i].at, expected[i].at, 2.5 * kFrame) << changes[i].label;
    }
}

TEST_F(ShippedHudTest, TheKillFeedNamesThePlayersKillsStaysNeutralForOthersAndFades) {
    ASSERT_TRUE(OpenMatch("DeathMatch"));
    Run(0.5f);
    SceneObject* rival = Other(tags::kEnemyCars);
    ASSERT_NE(rival, nullptr);
    const std::string name = rival->name;
    // One huge hit destroys the car at once; the attacker's name decides that the feed credits the
    // player.
    rival->Get<HealthPlayer>()->ApplyDamagPlayer(1e6f, kPlayerAttackerName);
    engine_->Frame(kFrame);
    ASSERT_TRUE(Shown("/HUD/KillFeed/Line0"));
    EXPECT_EQ(Text("/HUD/KillFeed/Line0"), "You destroyed " + name);
    EXPECT_FALSE(Shown("/HUD/KillFeed/Line1"));

    Run(1.0f);
    SceneObject* mate = Other(tags::kMyCars);
    ASSERT_NE(mate, nullptr);
    const std::string mateName = mate->name;
    // The attacker is not the player this time, so the line names only the car that was lost.
    mate->Get<HealthPlayer>()->ApplyDamagPlayer(1e6f, "Enemy");
    engine_->Frame(kFrame);
    EXPECT_EQ(Text("/HUD/KillFeed/Line0"), mateName + " was destroyed");  // newest on top
    EXPECT_EQ(Text("/HUD/KillFeed/Line1"), "You destroyed " + name);

    // The first line is fading a second before its four seconds are up, then both are gone.
    Run(2.5f);
    // The first line is now about 3.5 s old: 1 s up to the second kill, then 2.5 s and two single
    // frames. That is inside the last of its four seconds, so it is partly faded.
    EXPECT_LT(At("/HUD/KillFeed/Line1").Get<UiRect>()->opacity, 1.0f);
    EXPECT_GT(At("/HUD/KillFeed/Line1").Get<UiRect>()->opacity, 0.0f);
    // After two more seconds the lines are about 5.5 s and 4.5 s old, both past four.
    Run(2.0f);
    EXPECT_FALSE(Shown("/HUD/KillFeed/Line0"));
    EXPECT_FALSE(Shown("/HUD/KillFeed/Line1"));
}

TEST_F(ShippedHudTest, ALostPlayerCarCountsItsThreeSecondsDownUntilTheNewOneComes) {
    ASSERT_TRUE(OpenMatch("DeathMatch"));
    Run(0.5f);
    ASSERT_NE(PlayersCar(), nullptr);
    EXPECT_FALSE(Shown("/HUD/Respawn/Label"));
    PlayersCar()->Get<HealthPlayer>()->ApplyDamagPlayer(1e6f, "Enemy");
    const double lost = engine_->Clock().Time();
    engine_->Frame(kFrame);
    EXPECT_EQ(Text("/HUD/KillFeed/Line0"), "You were destroyed");
    std::vector<std::string> seen;
    ASSERT_TRUE(RunUntil(
        [&] {
            const std::string now = Shown("/HUD/Respawn/Label") ? Text("/HUD/Respawn/Label") : "";
            // Keeps a label only when it differs from the one before, which turns some 180 frames
            // into a short list of steps.
            if (seen.empty() || seen.back() != now) seen.push_back(now);
            // Asked after the label is stored, so the frame that brings the new car is in the list
            // as well.
            return PlayersCar() != nullptr;
        },
        5.0));
    const double back = engine_->Clock().Time() - lost;
    // The tolerance is three frames of 1/60 s.
    EXPECT_NEAR(back, 3.0, 0.05);
    engine_->Frame(kFrame);
    EXPECT_FALSE(Shown("/HUD/Respawn/Label")) << "the new car is here";
    EXPECT_EQ(seen, (std::vector<std::string>{"Back in 3", "Back in 2", "Back in 1", ""}));
}

TEST_F(ShippedHudTest, AHitOnThePlayersCarFlashesTheEdgesRedForAMoment) {
    ASSERT_TRUE(OpenMatch("FreeForAll"));
    Run(0.5f);
    const UiRect& vignette = *At("/HUD/DamageFlash").Get<UiRect>();
    EXPECT_EQ(vignette.opacity, 0.0f) << "no flash before any hit";
    HealthPlayer& health = *PlayersCar()->Get<HealthPlayer>();
    health.AddHealth(0);
    health.ApplyDamagPlayer(5.0f, "Enemy");
    engine_->Frame(kFrame);
    EXPECT_GT(vignette.opacity, 0.8f);
    Run(0.5f);
    // Half a second is enough for the flash to go out completely. The zero here also means that a
    // flash seen after the pick-up could only come from the pick-up.
    EXPECT_EQ(vignette.opacity, 0.0f);
    health.AddHealth(50);  // a pick-up is no hit
    engine_->Frame(kFrame);
    EXPECT_EQ(vignette.opacity, 0.0f);
}

/// Every box the HUD may draw in, by path, and the boxes it must keep clear of.
struct HudBoxes {
    std::vector<std::pair<std::string, UiBox>> pieces;
    std::vector<std::pair<std::string, UiBox>> keepClear;
};

// Both comparisons on an axis are strict, so boxes that only touch do not overlap: one from 0 to
// 10 and one that starts at 10 fail 10 < 10. The boxes must cross on both axes.
bool Overlap(const UiBox& a, const UiBox& b) {
    return a.min.x < b.min.x + b.size.x && b.min.x < a.min.x + a.size.x &&
           a.min.y < b.min.y + b.size.y && b.min.y < a.min.y + a.size.y;
}

TEST_F(ShippedHudTest, OnEveryScreenTheHudKeepsClearOfTheBarTheClockThePauseButtonAndTheControls) {
    ASSERT_TRUE(OpenMatch("CaptureTheFlag"));
    Run(0.2f);
    const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    FontAtlas font;
    // Where the font file cannot be loaded, the text measurements are skipped and the checks of
    // boxes and letter sizes still run.
    const bool measured = font.Load(kFont);
    // The longest each changing text gets.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"/HUD/MatchStatus/MyScore", "9999"},
        {"/HUD/MatchStatus/EnemyScore", "9999"},
        {"/HUD/MatchStatus/MyLabel", ""},
        {"/HUD/MatchStatus/EnemyLabel", ""},
        {"/HUD/FFAStatus/SoloScore", "9999"},
        {"/HUD/FFAStatus/SoloLabel", ""},
        {"/HUD/ModeTitle", "Capture The Flag"},
        {"/HUD/DirectionArrow/Arrow", ""},
        {"/HUD/Level", "10"},
        {"/HUD/Speed", "199 km/h"},
        {"/HUD/KillFeed/Line0", "You destroyed Hammerhead"},
        {"/HUD/KillFeed/Line1", "Hammerhead was destroyed"},
        {"/HUD/KillFeed/Line2", "You were destroyed"},
        {"/HUD/Respawn/Label", "Back in 3"},
        {"/HUD/StartCountdown", "GO"},
        {"/HUD/RivalMarkers/Marker0", "< 999 m"},
    };
    // Controls of every kind are listed together, buttons, wheel, stick, tilt and pedals, and none
    // is tested for being shown, so the HUD has to leave room for whichever is in use.
    const std::vector<std::string> keepClear = {"/HUD/Health",
                                                "/HUD/Clock",
                                                "/HUD/PauseButton",
                                                "/Controls/OnScreen/Buttons/Left",
                                                "/Controls/OnScreen/Buttons/Right",
                                                "/Controls/OnScreen/Wheel/Rim",
                                                "/Controls/OnScreen/Stick/Base",
                                                "/Controls/OnScreen/Tilt/Hint",
                                                "/Controls/OnScreen/Pedals/Gas",
                                                "/Controls/OnScreen/Pedals/Brake"};
    UiRect& marker = *At("/HUD/RivalMarkers/Marker0").Get<UiRect>();
    const RivalMarkers& markers = *At("/HUD/RivalMarkers").Get<RivalMarkers>();
    std::vector<GlyphQuad> quads;
    for (const Vec2 window :
         {Vec2{1280, 720}, Vec2{1920, 1080}, Vec2{1024, 768}, Vec2{720, 1280}}) {
        // The layout is worked out from the window size alone, so one open match serves all four
        // sizes without a frame in between.
        const UiLayout layout(window);
        const UiBox screen = layout.Screen();
        const std::string size =
            std::to_string(int(window.x)) + "x" + std::to_string(int(window.y));
        std::vector<std::pair<std::string, UiBox>> clear;
        clear.reserve(keepClear.size());
        for (const std::string& path : keepClear)
            clear.push_back({path, layout.BoxOf(*At(path).Get<UiRect>())});
        std::vector<std::pair<std::string, UiBox>> pieces;
        for (const auto& [path, longest] : texts) {
            const UiBox box = layout.BoxOf(*At(path).Get<UiRect>());
            if (&At(path) != &marker.Owner()) pieces.push_back({path, box});  // placed below
            const TextWidget& t = *At(path).Get<TextWidget>();
            // Font size times the layout's scale gives window pixels: a size of 24 at a scale of
            // 0.75 is 18, which just passes in the upright window.
            const float pixels = t.fontSize * layout.ScaleOf(*At(path).Get<UiRect>());
            // Read at a glance on a phone held upright, not only on a wide screen.
            if (window.y > window.x) {
                EXPECT_GE(pixels, kLeastPortraitTextPixels) << size << " " << path;
            }
            if (!measured) continue;
            // A text listed without a longest form is measured with the words it holds now. The
            // glyph quads are a by-product; only the block's size is used.
            const Vec2 block =
                font.Layout(longest.empty() ? t.text : longest, pixels, t.align, quads);
            EXPECT_LE(block.x, box.size.x + 1.0f) << size << " " << path << " spills sideways";
            EXPECT_LE(block.y, box.size.y + 1.0f) << size << " " << path << " spills up or down";
        }
        // A rival marker goes anywhere along its band, on either side.
        for (const float x : {0.0f, 1.0f}) {
            // Two sides by two ends of the band give four places, each added as a piece of its
            // own.
            for (const float y : {markers.bandTop, markers.bandBottom}) {
                marker.anchorMin = marker.anchorMax = Vec2{x, y};
                // Points inwards from either edge: plus the inset at x = 0, minus it at x = 1.
                marker.anchoredPosition = {x > 0.5f ? -markers.inset : markers.inset, 0.0f};
                pieces.push_back(
                    {"/HUD/RivalMarkers at " + std::to_string(x) + "," + std::to_string(y),
                     layout.BoxOf(marker)});
            }
        }
        for (const auto& [path, box] : pieces) {
            // Two opposite corners inside the screen mean that the whole box is inside.
            EXPECT_TRUE(screen.Contains(box.min) && screen.Contains(box.min + box.size))
                << size << " " << path << " reaches off the screen";
            for (const auto& [other, keep] : clear)
                EXPECT_FALSE(Overlap(box, keep)) << size << " " << path << " covers " << other;
        }
        // Starting at i + 1 takes each pair once and never a box with itself.
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            for (std::size_t j = i + 1; j < pieces.size(); ++j) {
                // rfind with a start of 0 can match only at the beginning, so this is a prefix
                // test.
                const auto solo = [](const std::string& p) {
                    return p.rfind("/HUD/FFAStatus", 0) == 0;
                };
                const auto team = [](const std::string& p) {
                    return p.rfind("/HUD/MatchStatus", 0) == 0;
                };
                const std::string& a = pieces[i].first;
                const std::string& b = pieces[j].first;
                if ((solo(a) && team(b)) || (team(a) && solo(b))) continue;  // never together
                // Markers may stack; they go where the rivals are.
                if (a.rfind("/HUD/RivalMarkers", 0) == 0 && b.rfind("/HUD/RivalMarkers", 0) == 0)
                    continue;
                EXPECT_FALSE(Overlap(pieces[i].second, pieces[j].second))
                    << size << " " << pieces[i].first << " and " << pieces[j].first;
            }
        }
    }
}

/// The objects under `object` (itself included) that draw a text or take a press.
void CollectPieces(SceneObject& object, std::vector<SceneObject*>& out) {
    // An object with both a text and a button goes in once. Hidden ones go in too, since nothing
    // here asks whether they are shown.
    if (object.Get<TextWidget>() || object.Get<Button>()) out.push_back(&object);
    for (SceneObject* child : object.Children()) CollectPieces(*child, out);
}

/// `a` grown by `by` window pixels on every side (negative shrinks it).
UiBox Grown(const UiBox& a, float by) {
    // The corner moves out by `by` and the size takes it twice, once for each side: from 10 with
    // size 20, a `by` of 0.5 gives 9.5 and 21.
    return {a.min - Vec2{by}, a.size + Vec2{2.0f * by}};
}

TEST_F(ShippedHudTest, EveryDialogFitsEveryScreenAndReadsOnAPhoneHeldUpright) {
    // The longest each changing text of the dialogs gets, by object name.
    const std::map<std::string, std::string> kLongest = {{"TeamAScore", "9999"},
                                                         {"TeamBScore", "9999"},
                                                         {"Earning", "$999999"},
                                                         {"TakeDowns", "9999"},
                                                         {"Score", "9999999"},
                                                         {"RewardText", "$99999"},
                                                         {"DestroyedCars", "DESTROYED CARS : 10"},
                                                         {"CheckPoints", "CHECKPOINTS : 10"},
                                                         {"Reward", "REWARD : $99999"}};
    // No dialog is opened in this test; their boxes are worked out from the scene as it stands.
    ASSERT_TRUE(OpenMatch("CaptureTheFlag", true));
    Run(0.2f);
    FontAtlas font;
    const bool measured = font.Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    std::vector<GlyphQuad> quads;
    for (const char* dialog :
         {"/HUD/PauseDialog/Panel", "/HUD/LevelPause", "/HUD/DMEndDialog/Panel",
          "/HUD/CTFEndDialog/Panel", "/HUD/FFAEndDialog/Panel", "/Career/LevelComplete/Panel",
          "/Career/LevelFailed/Panel"}) {
        std::vector<SceneObject*> pieces;
        CollectPieces(At(dialog), pieces);
        // Guards against a panel that has lost its contents, for which all the checks below would
        // pass unasked.
        ASSERT_GT(pieces.size(), 2u) << dialog;
        for (const Vec2 window :
             {Vec2{1280, 720}, Vec2{1920, 1080}, Vec2{1024, 768}, Vec2{720, 1280}}) {
            const UiLayout layout(window);
            const std::string size =
                std::to_string(int(window.x)) + "x" + std::to_string(int(window.y)) + " ";
            const UiBox panel = layout.BoxOf(*At(dialog).Get<UiRect>());
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                const UiRect& rect = *pieces[i]->Get<UiRect>();
                const std::string path = pieces[i]->Path();
                const UiBox box = layout.BoxOf(rect);
                // Half a pixel of slack on every side, so a piece flush with the panel's edge is
                // not failed by rounding.
                EXPECT_TRUE(Grown(panel, 0.5f).Contains(box.min) &&
                            Grown(panel, 0.5f).Contains(box.min + box.size))
                    << size << path << " runs out of its panel";
                EXPECT_TRUE(layout.Screen().Contains(panel.min) &&
                            layout.Screen().Contains(panel.min + panel.size))
                    << size << dialog << " runs off the screen";
                // Side by side pieces may share an edge.
                for (std::size_t j = i + 1; j < pieces.size(); ++j)
                    EXPECT_FALSE(Overlap(Grown(box, -0.5f),
                                         Grown(layout.BoxOf(*pieces[j]->Get<UiRect>()), -0.5f)))
                        << size << path << " and " << pieces[j]->Path();
                const TextWidget* t = pieces[i]->Get<TextWidget>();
                // A button without a text of its own has no letters to measure; its box has been
                // checked by now.
                if (!t) continue;
                const float pixels = t->fontSize * layout.ScaleOf(rect);
                if (window.y > window.x) {
                    EXPECT_GE(pixels, kLeastPortraitTextPixels) << size << path;
                }
                if (!measured) continue;
                // Looked up by object name, not by path, so one entry serves texts of that name in
                // several dialogs. A text that is not in the table is measured with its own words.
                const auto changing = kLongest.find(pieces[i]->name);
                const Vec2 block =
                    font.Layout(changing == kLongest.end() ? t->text : changing->second, pixels,
                                t->align, quads);
                EXPECT_LE(block.x, box.size.x + 1.0f) << size << path << " spills sideways";
                EXPECT_LE(block.y, box.size.y + 1.0f) << size << path << " spills up or down";
            }
        }
    }
}

}  // namespace
}  // namespace wf::test
