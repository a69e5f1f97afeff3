/*
 * Opens a small in-level interface and checks what UIManager does to the clock, the store, the
 * shared game manager and the active scene when its operations are called directly or by name.
 * Opening the scene publishes UIManager::instance, the first frame resets time and fills in the
 * level text, and a scene change takes effect in a later frame. Most tests therefore run briefly
 * after opening, before they pause or call anything.
 */
#include <gtest/gtest.h>

#include <climits>

#include "career/UIManager.h"
#include "platform/audio/GameAudio.h"
#include "platform/ui/ScreenSettings.h"
#include "platform/ui/UiRect.h"
#include "tests/support/MatchFlowFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

class UIManagerTest : public MatchFlowFixture {
  protected:
    // The menus start inactive and the cover starts fully transparent, so each change the tests
    // look for must come from an operation.
    void OpenInterface() {
        Open({{"objects",
               {{{"name", "UI"},
                 {"components",
                  {{{"type", "UIManager"},
                    {"pauseMenu", "Pause"},
                    {"loading", "Loading"},
                    {"lEVEL", "Level"},
                    {"PlayerHP", "Health"},
                    {"LoadingScreen", "Cover"}}}},
                 {"children",
                  {{{"name", "Pause"}, {"active", false}},
                   {{"name", "Loading"}, {"active", false}},
                   Text("Level"),
                   {{"name", "Health"}, {"components", {{{"type", "FillImage"}}}}},
                   {{"name", "Cover"},
                    {"active", false},
                    {"components", {{{"type", "UiRect"}, {"opacity", 0.0}}}}}}}}}}});
    }
    // Valid only while the interface is open; once the scene is replaced the instance is empty.
    UIManager& Ui() { return *UIManager::instance; }
    float TimeScale() { return engine_->Clock().TimeScale(); }
    float CoverOpacity() { return At("/UI/Cover").Get<UiRect>()->opacity; }
};

// The level shown is the level played: a damaged save shows the clamped level, as it is built.
TEST_F(UIManagerTest, PublishesItselfAndItsHealthBarAndShowsTheLevelFromOne) {
    // The saved level counts from 0 and the text from 1, so 9 shows "10". A saved 10 is clamped to
    // 9 and shows the same text, but is logged. INT_MAX shows that the clamp comes before the one
    // is added, which would otherwise overflow.
    struct Case {
        bool saved;
        int level;
        const char* shown;
        bool logged;
    };
    for (const Case c :
         {Case{false, 0, "1", false}, Case{true, 0, "1", false}, Case{true, 9, "10", false},
          Case{true, 10, "10", true}, Case{true, INT_MAX, "10", true}, Case{true, -3, "1", true}}) {
        log_->Clear();
        engine_->Services().Install<SavedStore>(std::make_unique<MemoryStore>());
        if (c.saved) Store().SetInt("Level", c.level);
        OpenInterface();
        ASSERT_TRUE(UIManager::instance);
        // Checked before any frame has run: other code may use the instance and its health bar as
        // soon as the scene is open.
        EXPECT_EQ(Ui().PlayerHP.Get(), At("/UI/Health").Get<FillImage>());
        engine_->Frame(1.0f / 60.0f);
        EXPECT_EQ(TextAt("/UI/Level"), c.shown);
        EXPECT_EQ(Logged("is outside 0..9"), c.logged) << c.level;
    }
}

TEST_F(UIManagerTest, FirstRunResetsOnlyTheCheckpointsAndRunsAtNormalSpeed) {
    CustomGameManager& setup = CustomGameManager::Instance();
    setup.checkPoints = 4;
    setup.destroyedCars = 7;
    OpenInterface();
    // The clock is stopped after opening, so the normal speed seen below must come from the first
    // frame.
    engine_->Clock().SetTimeScale(0.0f);
    engine_->Frame(1.0f / 60.0f);
    EXPECT_EQ(setup.checkPoints, 0);
    EXPECT_EQ(setup.destroyedCars, 7) << "battle take-downs carry into the level";
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(Service<ScreenSettings>().neverSleep);
}

TEST_F(UIManagerTest, PauseAndResume) {
    OpenInterface();
    // The first frame sets the time scale to 1, so it has to be over before the pause or it would
    // undo it.
    Run(0.1f);
    // A volume other than 1 makes the reset visible. Resuming goes to full volume, not back to the
    // earlier 0.3.
    Service<GameAudio>().SetVolume(0.3f);
    Ui().pauseFunction();
    EXPECT_TRUE(Ui().isPause);
    EXPECT_TRUE(At("/UI/Pause").ActiveSelf());
    EXPECT_EQ(TimeScale(), 0.0f);
    Ui().ResumeFun();
    EXPECT_FALSE(Ui().isPause);
    EXPECT_FALSE(At("/UI/Pause").ActiveSelf());
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(Service<GameAudio>().Volume(), 1.0f);
}

TEST_F(UIManagerTest, GameCalculationRoutesByTheFlagsTheLostOneFirst) {
    // The loss flag wins when both are set, and a loss also zeroes the saved earning of 300. A
    // finished level keeps it, and with neither flag set the scene and the earning are left as
    // they are.
    struct Case {
        bool gameOver;
        bool endPosition;
        const char* scene;
        const char* result;  ///< saved "GameOver"
        int earning;         ///< saved "Earning" afterwards
    };
    for (const Case c :
         {Case{true, true, "GameOver", "Crash", 0}, Case{true, false, "GameOver", "Crash", 0},
          Case{false, true, "GameOver", "LevelComplete", 300},
          Case{false, false, "Fixture", "", 300}}) {
        engine_->Services().Install<SavedStore>(std::make_unique<MemoryStore>());
        Store().SetInt("Earning", 300);
        OpenInterface();
        Run(0.1f);
        // The flags are raised through the operations that own them, called by name as a scene's
        // buttons would do.
        if (c.gameOver) Ui().Call("FailedFunction");
        if (c.endPosition) Ui().Call("CompleteFunction");
        Ui().Call("GameCalculation");
        engine_->Frame(1.0f / 60.0f);
        EXPECT_EQ(SceneName(), c.scene) << c.gameOver << c.endPosition;
        EXPECT_EQ(Store().GetText("GameOver"), c.result) << c.gameOver << c.endPosition;
        EXPECT_EQ(Store().GetInt("Earning"), c.earning) << c.gameOver << c.endPosition;
        // Wrapping one side in std::string compares the text; two const char pointers would
        // compare addresses.
        if (c.scene == std::string("Fixture")) {
            EXPECT_TRUE(UIManager::instance) << "the level goes on";
        }
    }
}

TEST_F(UIManagerTest, RestartZeroesBothCountsFadesTheCoverAndReloadsAfter11Seconds) {
    OpenInterface();
    Run(0.1f);
    CustomGameManager& setup = CustomGameManager::Instance();
    setup.checkPoints = 3;
    setup.destroyedCars = 5;
    // Restarting from a pause also has to bring the clock back to 1. Unlike the first run, which
    // clears only the checkpoints, a restart clears the destroyed cars too.
    Ui().pauseFunction();
    Ui().ReStart();
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(setup.checkPoints, 0);
    EXPECT_EQ(setup.destroyedCars, 0);
    EXPECT_TRUE(At("/UI/Cover").ActiveSelf());
    Run(1.0f);
    EXPECT_FLOAT_EQ(CoverOpacity(), 1.0f);
    EXPECT_TRUE(UIManager::instance) << "still the old scene at 1 s";
    // The reload falls between 1.0 and 1.15 s. The scene is called "Fixture" before and after, so
    // the emptied instance is what shows that it was replaced.
    Run(0.15f);
    EXPECT_FALSE(UIManager::instance) << "the active scene was reloaded by its name";
    EXPECT_EQ(SceneName(), "Fixture");
}

TEST_F(UIManagerTest, EveryWayToTheMenuArrivesThere) {
    struct Case {
        const char* operation;
        float wait;  ///< game time before the load is asked for
    };
    // Each way out starts from a paused game. MenuFun waits in game time, so it must restart the
    // clock or its wait would never end; the other three ask for the load at once.
    for (const Case c : {Case{"MenuFun", 1.15f}, Case{"LoadMainMenu", 0.0f},
                         Case{"BackButton", 0.0f}, Case{"Yes", 0.0f}}) {
        OpenInterface();
        Run(0.1f);
        Ui().pauseFunction();
        ASSERT_TRUE(Ui().Call(c.operation));
        if (c.operation == std::string("BackButton")) {
            EXPECT_TRUE(At("/UI/Loading").ActiveSelf());
        }
        if (c.operation == std::string("MenuFun")) {
            EXPECT_EQ(TimeScale(), 1.0f);
        }
        Run(c.wait);
        engine_->Frame(1.0f / 60.0f);
        EXPECT_EQ(SceneName(), "MainMenu")
            << c.operation << ": \"Main Menu\" reaches it through the alias";
    }
}

TEST_F(UIManagerTest, RestartFunReloadsByBuildIndex) {
    OpenInterface();
    Run(0.1f);
    engine_->Clock().SetTimeScale(0.0f);
    Ui().RestartFun();
    EXPECT_EQ(TimeScale(), 1.0f);
    // No delay here, unlike ReStart: one frame is enough for the reload.
    engine_->Frame(1.0f / 60.0f);
    EXPECT_EQ(SceneName(), "Fixture");
    EXPECT_EQ(engine_->ActiveScene()->BuildIndex(), 0);
    EXPECT_FALSE(UIManager::instance);
}

TEST_F(UIManagerTest, SmallOperations) {
    OpenInterface();
    Run(0.1f);
    Ui().isExit = true;
    engine_->Clock().SetTimeScale(0.0f);
    Ui().No();
    EXPECT_FALSE(Ui().isExit);
    EXPECT_EQ(TimeScale(), 1.0f);
    // Despite its name, Wait sets gameOver within the call, with no time passing.
    Ui().Wait();
    EXPECT_TRUE(Ui().gameOver);
    Ui().RewardedVideo();
    EXPECT_EQ(Store().GetInt("UnlockWeapon"), 1);
    // For these two only the lookup is checked: the name must be known to Call.
    EXPECT_TRUE(Ui().Call("shop"));
    EXPECT_TRUE(Ui().Call("WatchVideoNo"));
}

TEST_F(UIManagerTest, MissingReferencesAreLoggedNotFatal) {
    // No reference is set, so every operation below meets a missing object and must log it and
    // carry on.
    Open({{"objects", {{{"name", "UI"}, {"components", {{{"type", "UIManager"}}}}}}}});
    Run(0.1f);
    Ui().pauseFunction();
    Ui().MenuFun();
    Ui().BackButton();
    EXPECT_TRUE(Logged("UIManager.lEVEL is not set"));
    EXPECT_TRUE(Logged("UIManager.pauseMenu is not set"));
    EXPECT_TRUE(Logged("UIManager.LoadingScreen is not set"));
    EXPECT_TRUE(Logged("UIManager.loading is not set"));
    // One frame suffices because BackButton asks for the menu at once; the delayed load from
    // MenuFun is not yet due.
    engine_->Frame(1.0f / 60.0f);
    EXPECT_EQ(SceneName(), "MainMenu");
}

}  // namespace
}  // namespace wf::test
