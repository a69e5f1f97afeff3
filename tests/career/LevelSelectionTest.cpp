/*
 * Drives the level menu, its page-turning component and the pulse on its level buttons through a
 * scene built from JSON. Saved progress is written to the store before the scene is opened; the
 * tests then step the engine and read back button state, positions, saved values and the active
 * scene's name. The timing tests run to just before a deadline and then just past it, so a delay
 * that is too short or too long both fail. Store and game manager can outlive a scene, so tests
 * that open several scenes in a loop put back what an earlier case may have changed.
 */
#include <gtest/gtest.h>

#include <climits>

#include "career/LevelSelection.h"
#include "career/LevelSelectionHandler.h"
#include "career/bubbleEffect.h"
#include "platform/audio/SoundSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"
#include "state/CustomGameManager.h"
#include "tests/career/CareerMenuFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

// Ten buttons, L0 to L9, are shared by the two menu components. Level numbers count from 0 here
// and in the store, and the failure text in Open(int) adds one.
class LevelSelectionTest : public CareerMenuFixture {
  protected:
    // A button begins locked, with its Lock child showing and interactable false, and parked at x
    // = 1070. Any open, pulsing or slid-in button is therefore the work of the components under
    // test. Lock has to stay the first child, because Open(int) finds it as Child(0).
    static json LevelButton(int level) {
        return {{"name", "L" + std::to_string(level)},
                {"components",
                 {{{"type", "UiRect"}, {"anchoredPosition", {1070, 0}}},
                  {{"type", "Button"},
                   {"target", "/Levels"},
                   {"component", "LevelSelection"},
                   {"operation", "LoadLevel"},
                   {"argumentKind", "int"},
                   {"intValue", level},
                   {"interactable", false}},
                  {{"type", "bubbleEffect"}}}},
                {"children", {Object("Lock")}}};
    }
    // The same path list goes to levelsHolder and levels, so index k means the same button to both
    // components. With firsHalfLevel at 4 the first page is levels 0..4 and the second is 5..9.
    void OpenLevels() {
        json buttons = json::array();
        json paths = json::array();
        for (int level = 0; level < 10; ++level) {
            buttons.push_back(LevelButton(level));
            paths.push_back("/Levels/Scroll/L" + std::to_string(level));
        }
        Open({{"objects",
               {{{"name", "Levels"},
                 {"components",
                  {{{"type", "LevelSelection"},
                    {"PlayButton", "Play"},
                    {"loading", "Loading"},
                    {"levelsHolder", paths},
                    {"LevelScrolls", "Scroll"},
                    {"TotalEarning", "Cash"},
                    {"soundsource", "Sound"}}}},
                 {"children",
                  {Object("Play"),
                   Object("Loading", false),
                   {{"name", "Scroll"}, {"children", buttons}},
                   Text("Cash"),
                   {{"name", "Sound"}, {"components", {{{"type", "SoundSource"}}}}}}}},
                {{"name", "Pages"},
                 {"components",
                  {{{"type", "LevelSelectionHandler"},
                    {"leftbutton", "Left"},
                    {"Rightbutton", "Right"},
                    {"levels", paths},
                    {"firsHalfLevel", 4}},
                   {{"type", "SoundSource"}, {"clip", "slide"}}}},
                 {"children", {Object("Left"), Object("Right", false)}}}}}});
    }
    // Dereferences the static instance, so it may be called only while a scene made by OpenLevels
    // is open.
    LevelSelection& Levels() { return *LevelSelection::instance; }
    LevelSelectionHandler& Pages() { return *At("/Pages").Get<LevelSelectionHandler>(); }
    // Inside the class this name hides the Button component type, which is why the component is
    // written wf::Button.
    SceneObject& Button(int level) { return At("/Levels/Scroll/L" + std::to_string(level)); }
    // Lock and button must agree: a hidden lock on an unusable button, or the reverse, fails here
    // before the caller compares the result. This overload would also hide the inherited Open that
    // loads a scene, so a using-declaration below brings that one back.
    bool Open(int level) {
        const bool lockHidden = !Button(level).Child(0)->ActiveSelf();
        const bool usable = Button(level).Get<wf::Button>()->interactable;
        EXPECT_EQ(lockHidden, usable) << "level " << level + 1;
        return usable;
    }
    bool Pulses(int level) { return Button(level).Get<bubbleEffect>()->IsPulsing(); }
    float X(int level) { return Button(level).Get<UiRect>()->anchoredPosition.x; }
    bool PlayShown() { return At("/Levels/Play").ActiveSelf(); }
    using CareerMenuFixture::Open;
};

TEST_F(LevelSelectionTest, OpensTheUnlockedLevelsAndPulsesTheNewest) {
    struct Case {
        bool saved;
        int unlocked;
        int open;    ///< levels 0..open are usable
        int pulsed;  ///< the one button that pulses
        bool logged;
    };
    // Progress is clamped to 0..9 for display. A saved 10 opens all ten buttons without a log
    // entry, while 57 gives the same view but is logged. Likewise -4 and INT_MIN open level 0
    // alone and are logged.
    const Case cases[] = {
        {false, 0, 0, 0, false}, {true, 0, 0, 0, false},      {true, 3, 3, 3, false},
        {true, 9, 9, 9, false},  {true, 10, 9, 9, false},     {true, 57, 9, 9, true},
        {true, -4, 0, 0, true},  {true, INT_MIN, 0, 0, true},
    };
    for (const Case& c : cases) {
        // A new store per case removes the key the previous visit left, which the unsaved case
        // depends on.
        engine_->Services().Install<SavedStore>(std::make_unique<MemoryStore>());
        if (c.saved) Store().SetInt("UnlockedLevel", c.unlocked);
        // The message logged for 57 would otherwise still be there to satisfy the check for -4.
        log_->Clear();
        OpenLevels();
        engine_->Frame(1.0f / 60.0f);
        for (int level = 0; level < 10; ++level) {
            EXPECT_EQ(Open(level), level <= c.open)
                << "saved " << c.unlocked << ", level " << level;
            EXPECT_EQ(Pulses(level), level == c.pulsed)
                << "saved " << c.unlocked << ", level " << level;
        }
        EXPECT_TRUE(Store().Has("UnlockedLevel")) << "the key exists after the first visit";
        // Clamping affects only what is shown: after the visit with 57 the store still holds 57.
        // With no key to begin with, the visit writes 0.
        EXPECT_EQ(Store().GetInt("UnlockedLevel"), c.unlocked) << "saved progress is left alone";
        EXPECT_EQ(Logged("saved \"UnlockedLevel\""), c.logged) << c.unlocked;
        EXPECT_FALSE(PlayShown());
    }
}

// No frame is run before the text is read, so opening the scene alone has to fill it in.
TEST_F(LevelSelectionTest, ShowsTheSavedCash) {
    Store().SetInt("TotalEarning", 12345);
    OpenLevels();
    EXPECT_EQ(TextAt("/Levels/Cash"), "12345");
}

TEST_F(LevelSelectionTest, PlayShowsOnlyForAnOpenLevelAndStaysShown) {
    Store().SetInt("UnlockedLevel", 3);
    OpenLevels();
    engine_->Frame(1.0f / 60.0f);
    EXPECT_FALSE(Button(4).Get<wf::Button>()->Press()) << "a locked button cannot be pressed";
    // Calling LoadLevel directly goes round the button, which has just refused the press, and
    // shows that the method checks the lock itself.
    Levels().LoadLevel(4);
    EXPECT_FALSE(PlayShown()) << "a locked level behind a miswired button";
    EXPECT_EQ(Levels().PickedLevel(), -1);
    EXPECT_TRUE(Button(3).Get<wf::Button>()->Press());
    EXPECT_TRUE(PlayShown());
    EXPECT_EQ(Levels().PickedLevel(), 3);
    // A refused level must not clear an earlier good pick, or Play would stay visible with nothing
    // behind it.
    Levels().LoadLevel(8);
    EXPECT_TRUE(PlayShown());
    EXPECT_EQ(Levels().PickedLevel(), 3) << "the locked press changes nothing";
}

// With progress at 10, a plain test of level <= unlocked would let level 10 through. The range
// check on the number has to stand apart from the lock check.
TEST_F(LevelSelectionTest, ALevelNumberWithNoButtonIsRefusedEvenWithAllOpen) {
    Store().SetInt("UnlockedLevel", 10);
    OpenLevels();
    for (const int bad : {10, -1}) {
        Levels().LoadLevel(bad);
        EXPECT_FALSE(PlayShown()) << bad;
        EXPECT_EQ(Levels().PickedLevel(), -1) << bad;
    }
    EXPECT_TRUE(Logged("LoadLevel(10) names no level; levels are 0..9"));
}

TEST_F(LevelSelectionTest, PlayHandsThePickedLevelToTheLevelAndLoadsItASecondLater) {
    struct Case {
        bool saved;
        int staleLevel;  ///< saved "Level" before the visit
        int unlocked;
        int picked;
    };
    for (const Case c :
         {Case{false, 0, 0, 0}, Case{true, 7, 4, 2}, Case{true, 57, 9, 9}, Case{true, -3, 10, 5}}) {
        engine_->Services().Install<SavedStore>(std::make_unique<MemoryStore>());
        // The game manager is shared by all cases, so a true left by the previous one would hide a
        // play() that fails to set it.
        CustomGameManager::Instance().career = false;
        if (c.saved) Store().SetInt("Level", c.staleLevel);
        Store().SetInt("UnlockedLevel", c.unlocked);
        OpenLevels();
        engine_->Frame(1.0f / 60.0f);
        Levels().LoadLevel(c.picked);
        Levels().play();
        // The level is saved as soon as play() is called, well before the scene changes, so the
        // next scene can read it.
        EXPECT_EQ(Store().GetInt("Level"), c.picked);
        EXPECT_TRUE(CustomGameManager::Instance().career);
        EXPECT_FALSE(At("/Levels/Scroll").ActiveSelf());
        EXPECT_TRUE(At("/Levels/Loading").ActiveSelf());
        // At 0.9 s the old scene is still open, which is also the last chance to read its sound
        // source. The next step brings the total to 1.05 s, past the one-second delay.
        Run(0.9f);
        EXPECT_EQ(SceneName(), "Fixture");
        EXPECT_FLOAT_EQ(At("/Levels/Sound").Get<SoundSource>()->volume, 0.1f);
        Run(0.15f);
        EXPECT_EQ(SceneName(), "GamePlay") << "picked " << c.picked;
    }
}

TEST_F(LevelSelectionTest, PlayBeforeAPickStaysAndTouchesNothing) {
    Store().SetInt("Level", 4);
    OpenLevels();
    Levels().play();
    // Longer than the delay of a real play, so a load that was wrongly scheduled would have
    // happened by now.
    Run(1.5f);
    EXPECT_EQ(SceneName(), "Fixture");
    EXPECT_EQ(Store().GetInt("Level"), 4);
    EXPECT_FALSE(CustomGameManager::Instance().career);
    EXPECT_TRUE(Logged("play pressed before a level was picked"));
}

TEST_F(LevelSelectionTest, BackGoesToTheGarage) {
    OpenLevels();
    Levels().Bact_To_VS();
    EXPECT_FALSE(At("/Levels/Scroll").ActiveSelf());
    EXPECT_TRUE(At("/Levels/Loading").ActiveSelf());
    // Going back has no one-second wait: the cover shows at once and the scene changes on the next
    // frame.
    engine_->Frame(1.0f / 60.0f);
    EXPECT_EQ(SceneName(), "vehicleSelection");
}

TEST_F(LevelSelectionTest, TheFirstPageSlidesInOneButtonAfterAnotherAfterTwoSeconds) {
    OpenLevels();
    Run(1.95f);
    for (int level = 0; level < 10; ++level) EXPECT_EQ(X(level), 1070.0f) << level;
    // This brings the time to 2.05 s. At 60 frames a second that is about three frames into the
    // slide, and button 4 starts four frames after button 0, so it has not moved yet.
    Run(0.1f);
    EXPECT_LT(X(0), 1070.0f);
    EXPECT_EQ(X(4), 1070.0f) << "the buttons start a frame apart";
    Run(1.0f);
    for (int level = 0; level < 5; ++level) EXPECT_EQ(X(level), 0.0f) << level;
    for (int level = 5; level < 10; ++level) EXPECT_EQ(X(level), 1070.0f) << level;
    // The slide sound plays once for each of the five buttons, not once for the page.
    EXPECT_EQ(At("/Pages").Get<SoundSource>()->PlayCount(), 5);
}

TEST_F(LevelSelectionTest, TheSlideSpringsPastItsPlaceBeforeSettling) {
    OpenLevels();
    Run(2.0f);
    // Keeps the lowest x seen. Sliding 1070 to 0 with a swing of 0.216 should reach about -231;
    // the limit of -214 leaves room for the peak falling between two frames.
    float least = 1070.0f;
    for (int frame = 0; frame < 30; ++frame) {
        engine_->Frame(1.0f / 60.0f);
        least = std::min(least, X(0));
    }
    // The spring swings 0.216 of the way past at 0.4 of the slide.
    EXPECT_LT(least, -1070.0f * 0.2f);
    Run(0.5f);
    EXPECT_EQ(X(0), 0.0f);
}

TEST_F(LevelSelectionTest, GoingToTheSecondPageAndBack) {
    OpenLevels();
    Run(3.0f);
    Pages().SecondAnimation();
    // The arrows swap on the call itself, before any button moves: Right shows on the second page
    // and Left on the first.
    EXPECT_TRUE(At("/Pages/Right").ActiveSelf());
    EXPECT_FALSE(At("/Pages/Left").ActiveSelf());
    Run(0.7f);
    for (int level = 0; level < 5; ++level) EXPECT_EQ(X(level), 1070.0f) << level;
    for (int level = 5; level < 10; ++level) EXPECT_EQ(X(level), 0.0f) << level;

    Pages().FirstAnimation();
    EXPECT_FALSE(At("/Pages/Right").ActiveSelf());
    EXPECT_TRUE(At("/Pages/Left").ActiveSelf());
    Run(0.15f);
    EXPECT_EQ(X(0), 1070.0f) << "the first page waits 0.2 s";
    Run(0.7f);
    for (int level = 0; level < 5; ++level) EXPECT_EQ(X(level), 0.0f) << level;
    for (int level = 5; level < 10; ++level) EXPECT_EQ(X(level), 1070.0f) << level;
}

TEST_F(LevelSelectionTest, ThePageTurnedToWhileTheFirstIsStillComingKeepsTheFirstAway) {
    OpenLevels();
    // The turn comes during the opening's two-second wait. The three seconds that follow run well
    // past that mark, so an opening slide still pending would bring levels 0..4 back.
    Run(1.0f);
    Pages().SecondAnimation();
    Run(3.0f);
    for (int level = 0; level < 5; ++level) EXPECT_EQ(X(level), 1070.0f) << level;
    for (int level = 5; level < 10; ++level) EXPECT_EQ(X(level), 0.0f) << level;
}

TEST_F(LevelSelectionTest, StartAnimationSlidesTheRunAskedFor) {
    OpenLevels();
    // One frame lets the opening run begin waiting, so that startAnimation has something to
    // replace.
    engine_->Frame(1.0f / 60.0f);
    Pages().startdelay = 0.0f;
    // Both ends of the range are included: 7 and 8 move while 6 and 9 stay.
    Pages().startAnimation(7, 8);
    Run(2.7f);
    EXPECT_EQ(X(7), 0.0f);
    EXPECT_EQ(X(8), 0.0f);
    EXPECT_EQ(X(6), 1070.0f);
    EXPECT_EQ(X(9), 1070.0f);
    EXPECT_EQ(X(0), 1070.0f) << "the opening run was replaced, not run beside it";
}

TEST_F(LevelSelectionTest, ThePulseBreathesOnTheRealClockAndComesBackToItsSize) {
    OpenLevels();
    engine_->Frame(1.0f / 60.0f);
    engine_->Clock().SetTimeScale(0.0f);
    SceneObject& pulsing = Button(0);
    // The resting size comes from a button that does not pulse, since button 0 may already have
    // begun to shrink in the frame above.
    const Vec3 rest = Button(1).placement.localScale;
    // Game time is stopped, yet the pulse shrinks to 0.9 in 0.6 s and returns in the next 0.6 s.
    // The long loop below then catches any drift that builds up over repeated pulses.
    Run(0.6f);
    EXPECT_NEAR(pulsing.placement.localScale.x, rest.x * 0.9f, 1e-2f);
    Run(0.6f);
    EXPECT_NEAR(pulsing.placement.localScale.x, rest.x, 1e-2f);
    float least = rest.x;
    float most = 0.0f;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        engine_->Frame(1.0f / 60.0f);
        least = std::min(least, pulsing.placement.localScale.x);
        most = std::max(most, pulsing.placement.localScale.x);
    }
    EXPECT_GE(least, rest.x * 0.9f - 1e-5f);
    EXPECT_LE(most, rest.x + 1e-5f) << "a minute of pulsing never grows the button";
    EXPECT_EQ(Button(1).placement.localScale, rest) << "only the newest pulses";
}

TEST_F(LevelSelectionTest, EnablingThePulseTwiceRunsOnePulse) {
    OpenLevels();
    engine_->Frame(1.0f / 60.0f);
    const std::size_t before = GetScene().Tweens().Count();
    Button(0).Get<bubbleEffect>()->Enable();
    EXPECT_EQ(GetScene().Tweens().Count(), before);
    // Button 2 is not pulsing, so enabling it adds one tween. This proves that the count reacts,
    // and that the unchanged count for button 0 means something.
    Button(2).Get<bubbleEffect>()->Enable();
    EXPECT_EQ(GetScene().Tweens().Count(), before + 1);
}

}  // namespace
}  // namespace wf::test
