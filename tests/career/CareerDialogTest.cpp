/*
 * Checks what the two outcome dialogs of a career level do when they are shown and when their
 * buttons are called. They open hidden, so SetActive(true) is the moment that pays the player,
 * writes the texts, clears the counts and stops time. A test therefore writes the saved values and
 * the counts in CustomGameManager first and shows the dialog last. These scenes hold no
 * GameManager, so the test itself supplies the counts a level would have gathered.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "career/LevelCompleteDialog.h"
#include "career/LevelFailedDialog.h"
#include "platform/ui/UiRect.h"
#include "tests/career/CareerLevelFixture.h"

namespace wf::test {
namespace {

class CareerDialogTest : public CareerLevelFixture {
  protected:
    /// Just the two dialogs, hidden, and a car tagged "Player" when asked.
    void OpenDialogs(bool playerCar = true) {
        nlohmann::json objects = {Dialog("Complete", "LevelCompleteDialog"),
                                  Dialog("Failed", "LevelFailedDialog")};
        // Showing a dialog clears the checkpoint count only when an object with this tag exists;
        // the count of destroyed cars is cleared either way.
        if (playerCar) objects.push_back({{"name", "Car"}, {"tag", "Player"}});
        Open({{"objects", objects}});
        Run(1.0f / 60.0f);
    }
    void Counts(int destroyed, int checkPoints) {
        CustomGameManager::Instance().destroyedCars = destroyed;
        CustomGameManager::Instance().checkPoints = checkPoints;
    }
    int Cash() { return Store().GetInt("TotalEarning"); }
};

// A destroyed car is worth 200 and a checkpoint 20; only the complete dialog adds the mission
// reward. For 2 cars, 3 checkpoints and a reward of 500 it pays 400 + 60 + 500 = 960, while the
// failed dialog pays just 60 for 3 checkpoints.
TEST_F(CareerDialogTest, BothDialogsShowTheCountsAndPayForThem) {
    struct Case {
        const char* dialog;
        int destroyed;
        int checkPoints;
        int missionReward;
        int paid;
    };
    for (const Case c : {Case{"/Complete", 4, 0, 1000, 1800}, Case{"/Failed", 4, 0, 1000, 800},
                         Case{"/Complete", 2, 3, 500, 960}, Case{"/Failed", 0, 3, 500, 60},
                         Case{"/Complete", 0, 0, 1000, 1000}}) {
        OpenDialogs();
        Store().SetInt("TotalEarning", 100);
        CustomGameManager::Instance().missionReward = c.missionReward;
        Counts(c.destroyed, c.checkPoints);
        At(c.dialog).SetActive(true);
        const std::string at = c.dialog;
        EXPECT_EQ(TextAt(at + "/CP"), "CHECKPOINTS : " + std::to_string(c.checkPoints));
        EXPECT_EQ(TextAt(at + "/Cars"), "DESTROYED CARS : " + std::to_string(c.destroyed));
        EXPECT_EQ(TextAt(at + "/Reward"), "REWARD : $" + std::to_string(c.paid));
        EXPECT_EQ(Cash(), 100 + c.paid) << at;
        EXPECT_EQ(CustomGameManager::Instance().destroyedCars, 0);
        EXPECT_EQ(CustomGameManager::Instance().checkPoints, 0);
        EXPECT_EQ(TimeScale(), 0.0f);
    }
}

TEST_F(CareerDialogTest, CheckpointsStayWhenNoCarTaggedPlayerIsAbout) {
    OpenDialogs(false);
    Counts(1, 2);
    At("/Failed").SetActive(true);
    EXPECT_EQ(CustomGameManager::Instance().checkPoints, 2);
    EXPECT_EQ(CustomGameManager::Instance().destroyedCars, 0);
}

// Unlocking needs the played level, capped at 9, to equal the unlocked one. Saved 10 with 9
// unlocked is read as 9 and opens 10; saved 14 with 14 unlocked is read as 9, finds no match and
// leaves 14.
TEST_F(CareerDialogTest, CompletingTheNewestLevelUnlocksTheNextOnlyOnce) {
    struct Case {
        int level;
        int unlocked;
        int after;
    };
    // A saved level past the tenth is the tenth that was played: it never opens an eleventh.
    for (const Case c : {Case{2, 2, 3}, Case{2, 3, 3}, Case{0, 0, 1}, Case{5, 2, 2}, Case{9, 9, 10},
                         Case{10, 10, 10}, Case{10, 9, 10}, Case{14, 14, 14}}) {
        OpenDialogs();
        Store().SetInt("Level", c.level);
        Store().SetInt("UnlockedLevel", c.unlocked);
        At("/Complete").SetActive(true);
        EXPECT_EQ(Store().GetInt("UnlockedLevel"), c.after) << c.level << "/" << c.unlocked;
    }
    OpenDialogs();
    Store().SetInt("Level", 4);
    Store().SetInt("UnlockedLevel", 4);
    At("/Failed").SetActive(true);
    EXPECT_EQ(Store().GetInt("UnlockedLevel"), 4) << "a lost level unlocks nothing";
}

TEST_F(CareerDialogTest, CashNearTheTopSaturatesInsteadOfWrapping) {
    OpenDialogs();
    Store().SetInt("TotalEarning", INT_MAX - 100);
    // Both counts at INT_MAX push the reward itself past an int, and the cash has room for just
    // 100 more. PaidReward reports what was really added, not what was earned.
    Counts(INT_MAX, INT_MAX);
    At("/Complete").SetActive(true);
    EXPECT_EQ(Cash(), INT_MAX);
    EXPECT_EQ(At("/Complete").Get<LevelCompleteDialog>()->PaidReward(), 100);
}

TEST_F(CareerDialogTest, ADialogShownTwicePaysTwice) {
    OpenDialogs();
    Counts(1, 0);
    At("/Complete").SetActive(true);
    At("/Complete").SetActive(false);
    // The first showing cleared the counts, so they are set again to earn the same 200 + 1000.
    Counts(1, 0);
    At("/Complete").SetActive(true);
    EXPECT_EQ(Cash(), 2 * 1200);
}

TEST_F(CareerDialogTest, RestartAndHomeRunAgainResetTheCountsAndLeaveBehindTheCover) {
    struct Case {
        const char* dialog;
        const char* button;
        const char* scene;
    };
    for (const Case c :
         {Case{"/Complete", "ReStart", "Fixture"}, Case{"/Failed", "ReStart", "Fixture"},
          Case{"/Complete", "GoHome", "MainMenu"}, Case{"/Failed", "GoHome", "MainMenu"}}) {
        OpenDialogs();
        At(c.dialog).SetActive(true);
        // Set after the dialog is shown, since showing it clears the counts; the button has to
        // clear them again.
        Counts(3, 2);
        CareerDialog& dialog = *At(c.dialog).Get<CareerDialog>();
        dialog.Call(c.button);
        EXPECT_EQ(TimeScale(), 1.0f);
        EXPECT_EQ(CustomGameManager::Instance().destroyedCars, 0);
        EXPECT_EQ(CustomGameManager::Instance().checkPoints, 0);
        EXPECT_TRUE(Shown((std::string(c.dialog) + "/Cover").c_str()));
        // The cover takes about 1 s to become opaque and the scene changes after that: at 1.0 s
        // the old scene is still open, 0.2 s later the target has opened.
        Run(1.0f);
        EXPECT_EQ(SceneName(), "Fixture") << "still fading";
        EXPECT_NEAR(At(std::string(c.dialog) + "/Cover").Get<UiRect>()->opacity, 1.0f, 0.05f);
        Run(0.2f);
        EXPECT_EQ(SceneName(), c.scene) << c.dialog << " " << c.button;
    }
}

// Next on the failed dialog changes neither the scene nor the time scale. On the complete dialog
// it restores time at once and opens the scene in the next frame, without the fade that ReStart
// and GoHome wait for.
TEST_F(CareerDialogTest, OnlyTheCompleteDialogLeadsOnToLevelSelection) {
    OpenDialogs();
    At("/Failed").SetActive(true);
    At("/Failed").Get<CareerDialog>()->Next();
    Run(0.1f);
    EXPECT_EQ(SceneName(), "Fixture");
    EXPECT_EQ(TimeScale(), 0.0f);
    At("/Complete").SetActive(true);
    At("/Complete").Get<CareerDialog>()->Next();
    EXPECT_EQ(TimeScale(), 1.0f);
    engine_->Frame(1.0f / 60.0f);
    EXPECT_EQ(SceneName(), "LevelSelection");
}

}  // namespace
}  // namespace wf::test

namespace wf::test {
namespace {

TEST_F(CareerDialogTest, EachWayOutIsReportedToAnalyticsWithItsDialogsName) {
    OpenDialogs();
    At("/Complete").SetActive(true);
    At("/Failed").SetActive(true);
    EXPECT_EQ(log_->CountWith({"LevelCompleted", "Success", "Game_Complete"}), 1);
    EXPECT_EQ(log_->CountWith({"LevelFailed", "Fail", "Game_Over"}), 1);
    At("/Failed").Get<CareerDialog>()->ReStart();
    Run(1.2f);
    EXPECT_EQ(log_->CountWith({"LevelStarted", "Restart", "Game_over"}), 2)
        << "once on the button and once on the reload";
    OpenDialogs();
    At("/Complete").SetActive(true);
    At("/Complete").Get<CareerDialog>()->GoHome();
    // Read right after the call, so the entry comes from the button itself and not from the scene
    // that opens later.
    EXPECT_EQ(log_->CountWith({"LevelStarted", "GoHome", "Game_Complete"}), 1);
}

}  // namespace
}  // namespace wf::test
