#include <gtest/gtest.h>

#include <climits>

#include "battle/CTFManager.h"
#include "battle/DMManager.h"
#include "battle/FFAManager.h"
#include "battle/MatchEndDialog.h"
#include "platform/audio/SoundSource.h"
#include "tests/support/MatchFlowFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

/// The three mode roots, each with its manager and end dialog, and the match's background music.
class EndDialogTest : public MatchFlowFixture {
  protected:
    struct Mode {
        const char* root;
        const char* manager;
        const char* dialog;
    };
    static constexpr Mode kModes[] = {{"DM", "DMManager", "DMMEndDialog"},
                                      {"CTF", "CTFManager", "CTFEndDialog"},
                                      {"FFA", "FFAManager", "FFAEndDialog"}};

    static json DialogObject(const Mode& m) {
        json dialog = {{"type", m.dialog},
                       {"teamAScoreText", "Panel/A"},
                       {"teamBScoreText", "Panel/B"},
                       {"infoText", "Panel/Info"},
                       {"earningText", "Panel/Earning"},
                       {"victoryAudio", "victory"},
                       {"lossAudio", "loss"},
                       {"drawAudio", "draw"},
                       {"rewardClip", "reward"},
                       {"audioSource", "Sound"},
                       {"backGroundAudioSource", "/Music"},
                       {"rewardText", "Panel/Reward"},
                       {"panel", "Panel"}};
        json reward = Text("Reward", "$0");
        reward["active"] = false;
        reward["scale"] = {0, 0, 0};
        json panel = {
            {"name", "Panel"},
            {"scale", {0.2, 1, 1}},
            {"children", {Text("A", "a"), Text("B", "b"), Text("Info"), Text("Earning"), reward}}};
        return {{"name", "End"},
                {"active", false},
                {"components", {dialog}},
                {"children",
                 {panel, {{"name", "Sound"}, {"components", {{{"type", "SoundSource"}}}}}}}};
    }

    void OpenModes() {
        json objects = json::array();
        for (const Mode& m : kModes) {
            objects.push_back(
                {{"name", m.root},
                 {"active", false},
                 {"components",
                  {{{"type", m.manager}, {"endDialog", std::string("/") + m.root + "/End"}}}},
                 {"children", {DialogObject(m)}}});
        }
        objects.push_back(
            {{"name", "Music"}, {"components", {{{"type", "SoundSource"}, {"volume", 0.5}}}}});
        Open({{"objects", objects}});
    }

    /// Starts the mode's match and ends it with these scores, as the clock would.
    TeamMatchManager& EndMatch(const std::string& root, int mine, int theirs) {
        At("/" + root).SetActive(true);
        TeamMatchManager& manager = *At("/" + root).Get<TeamMatchManager>();
        manager.myTeamScore = mine;
        manager.enemyTeamScore = theirs;
        manager.EnableEndDialog();
        return manager;
    }
    MatchEndDialog& Dialog(const std::string& root) {
        return *At("/" + root + "/End").Get<MatchEndDialog>();
    }
    TextWidget& Widget(const std::string& root, const std::string& name) {
        return *At("/" + root + "/End/Panel/" + name).Get<TextWidget>();
    }
    SoundSource& Sound(const std::string& root) {
        return *At("/" + root + "/End/Sound").Get<SoundSource>();
    }
};

struct RewardCase {
    const char* root;
    int cars;  ///< the match setup's car count
    int mine;
    int theirs;
    const char* outcome;
    const char* rewardText;
    const char* clip;
};

class RewardTableTest : public EndDialogTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardTableTest, PaysExactlyTheAmountItShows) {
    const RewardCase c = GetParam();
    CustomGameManager::Instance().totalPlayers = c.cars;
    Store().SetInt("TotalEarning", 2500);
    OpenModes();
    EndMatch(c.root, c.mine, c.theirs);
    const std::string root = c.root;
    TextWidget& info = Widget(root, "Info");
    EXPECT_EQ(info.text, c.outcome);
    const std::string outcome = c.outcome;
    const Color expected = outcome == "Victory" ? Color::Green()
                           : outcome == "Loss"  ? Color::Red()
                                                : Color::White();
    EXPECT_EQ(info.color, expected);
    EXPECT_EQ(Widget(root, "A").text, std::to_string(c.mine));
    EXPECT_EQ(Widget(root, "B").text, root == "FFA" ? "b" : std::to_string(c.theirs))
        << "Free For All leaves the enemy score text as the scene made it";
    EXPECT_EQ(Widget(root, "A").color, outcome == "Victory" ? Color::Green() : Color::White());
    EXPECT_EQ(Widget(root, "B").color, outcome == "Loss" ? Color::Red() : Color::White());
    EXPECT_EQ(Widget(root, "Reward").text, c.rewardText);
    EXPECT_EQ(Sound(root).LastClip(), c.clip);

    const long long paid = std::stoll(std::string(c.rewardText).substr(1));
    EXPECT_EQ(Dialog(root).PaidReward(), paid);
    EXPECT_EQ(Store().GetInt("TotalEarning"), 2500 + paid);
    EXPECT_EQ(Widget(root, "Earning").text, std::to_string(2500 + paid))
        << "the total already includes the reward";
    Run(5.0f);
    EXPECT_EQ(Store().GetInt("TotalEarning"), 2500 + paid)
        << "nothing else in the match writes the cash";
}

INSTANTIATE_TEST_SUITE_P(Table, RewardTableTest,
                         ::testing::Values(RewardCase{"DM", 6, 20, 10, "Victory", "$60000",
                                                      "victory"},
                                           RewardCase{"DM", 2, 5, 0, "Victory", "$5000", "victory"},
                                           RewardCase{"DM", 6, 0, 0, "Draw", "$1000", "draw"},
                                           RewardCase{"DM", 6, 10, 40, "Loss", "$500", "loss"},
                                           RewardCase{"CTF", 4, 9, 6, "Victory", "$36000",
                                                      "victory"},  // CTF keeps its own 8
                                           RewardCase{"CTF", 6, 0, 0, "Draw", "$1000", "draw"},
                                           RewardCase{"CTF", 6, 3, 5, "Loss", "$500", "loss"},
                                           RewardCase{"FFA", 6, 5, 0, "Loss", "$500", "loss"},
                                           RewardCase{"FFA", 6, 0, 0, "Loss", "$500", "loss"},
                                           RewardCase{"FFA", 6, 9, 0, "Loss", "$500", "loss"}));

TEST_F(EndDialogTest, FreeForAllFromTenPointsIsAFairCoinBetweenVictoryAndALossPaying1000) {
    // 400 tosses of a fair coin give 200 +- 10 victories, and 170..230 holds three deviations
    // each way; a coin that always lands one way falls far outside, and one weighted 1 in 3
    // (133 +- 9) falls below it.
    constexpr int kTosses = 400;
    int victories = 0;
    for (std::uint64_t seed = 1; seed <= kTosses; ++seed) {
        Store().SetInt("TotalEarning", 0);
        OpenModes();
        At("/FFA").SetActive(true);
        Service<Random>().Seed(seed);
        EndMatch("FFA", 10, 99);
        const std::string outcome = Widget("FFA", "Info").text;
        const std::string reward = Widget("FFA", "Reward").text;
        if (outcome == "Victory") {
            ++victories;
            EXPECT_EQ(reward, "$40000") << seed << ": 500 x the manager's own 8 x 10";
            EXPECT_EQ(Sound("FFA").LastClip(), "victory");
        } else {
            EXPECT_EQ(outcome, "Loss") << seed << ": Free For All has no draw";
            EXPECT_EQ(reward, "$1000") << seed;
            EXPECT_EQ(Widget("FFA", "B").color, Color::Red());
        }
        EXPECT_EQ(Store().GetInt("TotalEarning"), std::stoi(reward.substr(1))) << seed;
    }
    EXPECT_GE(victories, 170) << "of " << kTosses;
    EXPECT_LE(victories, 230) << "of " << kTosses;
}

TEST_F(EndDialogTest, AVictoryTooLargeForTheCashSaturatesAndShowsWhatWasPaid) {
    struct Case {
        int before;
        int reward;
        int totalPlayers;
        int score;
        const char* shown;
    };
    for (const Case c :
         {Case{0, 500, 8, 1000000, "$2147483647"},            // 4e9 overflows 32 bits
          Case{0, INT_MAX, INT_MAX, INT_MAX, "$2147483647"},  // overflows 64 bits too
          Case{INT_MAX - 100, 500, 8, 9, "$100"}, Case{INT_MAX, 500, 8, 9, "$0"}}) {
        Store().SetInt("TotalEarning", c.before);
        OpenModes();
        At("/CTF").SetActive(true);
        CTFManager::Instance->reward = c.reward;
        CTFManager::Instance->totalPlayers = c.totalPlayers;
        EndMatch("CTF", c.score, 0);
        EXPECT_EQ(Widget("CTF", "Info").text, "Victory");
        EXPECT_EQ(Widget("CTF", "Reward").text, c.shown) << c.score;
        EXPECT_EQ(Store().GetInt("TotalEarning"), INT_MAX) << "cash never wraps";
        EXPECT_EQ(static_cast<long long>(Store().GetInt("TotalEarning")) - c.before,
                  Dialog("CTF").PaidReward());
    }
}

TEST_F(EndDialogTest, ANegativeRewardUnitIsLoggedAndPaysNothing) {
    Store().SetInt("TotalEarning", 700);
    OpenModes();
    At("/DM").SetActive(true);
    DMManager::Instance->reward = -500;
    EndMatch("DM", 10, 0);
    EXPECT_EQ(Widget("DM", "Reward").text, "$0");
    EXPECT_EQ(Store().GetInt("TotalEarning"), 700);
    EXPECT_TRUE(Logged("nothing paid"));
}

TEST_F(EndDialogTest, OpensTheWayItShouldAndPopsTheRewardUp085SecondsLater) {
    OpenModes();
    SoundSource& music = *At("/Music").Get<SoundSource>();
    EndMatch("DM", 5, 0);
    MatchEndDialog& dialog = Dialog("DM");
    EXPECT_FLOAT_EQ(music.volume, 0.1f);
    EXPECT_EQ(Sound("DM").PlayCount(), 1);
    EXPECT_FALSE(dialog.RewardGiven());
    Run(0.2f);
    EXPECT_FLOAT_EQ(At("/DM/End/Panel").placement.localScale.x, 1.0f)
        << "grown to full width in 0.15 s";
    Run(0.6f);
    EXPECT_FALSE(At("/DM/End/Panel/Reward").ActiveSelf());
    EXPECT_FALSE(dialog.RewardGiven());
    Run(0.1f);
    EXPECT_TRUE(At("/DM/End/Panel/Reward").ActiveSelf());
    EXPECT_TRUE(dialog.RewardGiven());
    EXPECT_EQ(Sound("DM").LastClip(), "reward");
    EXPECT_EQ(Sound("DM").PlayCount(), 2);
    Run(0.3f);
    EXPECT_EQ(At("/DM/End/Panel/Reward").placement.localScale, Vec3(1.0f));
    At("/DM/End").SetActive(false);
    EXPECT_FLOAT_EQ(music.volume, 0.5f);
}

TEST_F(EndDialogTest, RestartAndHomeLoadTheirScenesBehindTheCover) {
    for (const auto& [operation, scene] :
         {std::pair{"ReStart", "GamePlay"}, std::pair{"Home", "MainMenu"}}) {
        OpenModes();
        EndMatch("DM", 1, 0);
        ASSERT_TRUE(Dialog("DM").Call(operation));
        EXPECT_TRUE(engine_->CoverShown()) << operation;
        engine_->Frame(1.0f / 60.0f);
        EXPECT_EQ(SceneName(), scene) << operation;
    }
}

TEST_F(EndDialogTest, ADialogWithoutItsManagerOrWidgetsLogsInsteadOfCrashing) {
    Open({{"objects",
           {{{"name", "End"}, {"active", false}, {"components", {{{"type", "DMMEndDialog"}}}}}}}});
    Store().SetInt("TotalEarning", 10);
    At("/End").SetActive(true);
    EXPECT_TRUE(Logged("match manager is not registered"));
    EXPECT_EQ(Store().GetInt("TotalEarning"), 10);

    json objects = {
        {{"name", "DM"},
         {"active", false},
         {"components", {{{"type", "DMManager"}, {"endDialog", "/End"}}}}},
        {{"name", "End"}, {"active", false}, {"components", {{{"type", "DMMEndDialog"}}}}}};
    Open({{"objects", objects}});
    EndMatch("DM", 3, 0);
    Run(1.0f);
    EXPECT_TRUE(Logged("DMMEndDialog.infoText is not set"));
    EXPECT_TRUE(Logged("DMMEndDialog.rewardText is not set"));
    EXPECT_EQ(Store().GetInt("TotalEarning"), 10 + 3 * 6 * 500)
        << "the pay does not depend on the widgets";
}

}  // namespace
}  // namespace wf::test
