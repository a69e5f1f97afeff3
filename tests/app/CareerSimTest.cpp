/*
 * Runs the built game's `sim` command on career levels in a child process and checks its JSON
 * summary, error text and exit code. One helper starts the child, waits and collects its output;
 * another adds the demand for exit code 0 and parses the summary. Test and child share one save
 * file in a temporary directory, so progress is written before a run and read back after it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "platform/store/SqliteStore.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

namespace wf::test {
namespace {

using nlohmann::json;

// A dialog ending pays these two rates, plus the mission reward when won: five cars and no
// checkpoints on a won level 1 give 5 * 200 + 0 * 20 + 1000 = 2000.
constexpr int kPerCar = 200;
constexpr int kPerCheckpoint = 20;

/// `wreckfield sim --career ...` on a save of its own, as a player's progress would be.
class CareerSimTest : public ::testing::Test {
  protected:
    struct Run {
        Ended ended;
        std::string out;
        std::string err;
    };
    /// Progress the player has made before the level is played.
    void Prepare(int unlockedLevel, int cash) {
        auto store = SqliteStore::Open(Save());
        store->SetInt("UnlockedLevel", unlockedLevel);
        store->SetInt("TotalEarning", cash);
    }
    std::string Save() const { return dir_ / "save.db"; }
    Run Sim(std::vector<std::string> args) {
        // The subcommand has to come first and the save path straight after --save, so "--career
        // 4" becomes "sim --career 4 --json --save" and the path.
        args.insert(args.begin(), "sim");
        for (const char* more : {"--json", "--save"}) args.emplace_back(more);
        args.push_back(Save());
        const pid_t pid = Spawn(WF_BINARY, args, dir_ / "out", dir_ / "err");
        bool timedOut = false;
        // The output files are read only after this wait, since a running child may not have
        // finished writing them.
        Run run{WaitAtMost(pid, std::chrono::seconds(60), timedOut), "", ""};
        EXPECT_FALSE(timedOut);
        run.out = ReadBytes(dir_ / "out");
        run.err = ReadBytes(dir_ / "err");
        return run;
    }
    json Summary(const std::vector<std::string>& args) {
        const Run run = Sim(args);
        // This cannot be an ASSERT, which needs a function returning void. If the child printed
        // nothing, the parse below throws and ends the test, with its error text already reported.
        EXPECT_TRUE(run.ended.exited && run.ended.code == 0) << run.err;
        return json::parse(run.out);
    }

    TempDir dir_;
};

struct EndCase {
    const char* label;
    int level;  ///< as shown, 1..10
    int seed;
    const char* end;
    int unlockedBefore;
    const char* outcome;
    int unlockedAfter;
    int missionReward;  ///< the row's reward a won dialog adds; -1 for the result scene's earning
    friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.label; }
};

class CareerEndTest : public CareerSimTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(CareerEndTest, PaysAndUnlocksAsTheRulesSayAndTheSaveKeepsIt) {
    const EndCase& c = GetParam();
    constexpr int kCash = 777;
    Prepare(c.unlockedBefore, kCash);
    const json s = Summary({"--career", std::to_string(c.level), "--seed", std::to_string(c.seed),
                            "--career-end", c.end});
    // Asserted first because the reward checks below branch on the expected outcome and would
    // mislead if the level had ended otherwise.
    ASSERT_EQ(s["outcome"], c.outcome) << s.dump();
    EXPECT_EQ(s["endedBy"], c.end);
    EXPECT_EQ(s["career"]["level"], c.level);
    EXPECT_EQ(s["career"]["vehicle"], 0) << "a fresh garage owns only its free car";
    EXPECT_EQ(s["unlockedBefore"], c.unlockedBefore);
    EXPECT_EQ(s["unlockedAfter"], c.unlockedAfter);
    EXPECT_EQ(s["cashBefore"], kCash);
    const int destroyed = s["destroyed"];
    const int checkPoints = s["checkPoints"];
    const int reward = s["reward"];
    EXPECT_EQ(s["cashAfter"].get<int>() - kCash, reward);
    const bool won = std::string(c.outcome) == "LevelComplete";
    if (std::string(c.end) == "dialog") {
        EXPECT_EQ(reward,
                  destroyed * kPerCar + checkPoints * kPerCheckpoint + (won ? c.missionReward : 0));
    } else if (won) {
        // A win shown in the result scene is checked by range only, so the table's -1 never enters
        // a sum.
        EXPECT_GE(reward, 3000);
        EXPECT_LE(reward, 3999);
    } else {
        EXPECT_EQ(reward, 0) << "a lost result pays nothing";
    }
    if (won) {
        // Either count being complete is enough for a win.
        EXPECT_TRUE(destroyed == s["career"]["enemies"] ||
                    checkPoints == s["career"]["chasepoints"])
            << s.dump();
    }
    EXPECT_LE(s["hits"].get<int>(), s["shots"].get<int>());
    EXPECT_GT(s["hits"].get<int>(), 0) << "the weapon did its work";

    // Reading the save after the child has ended shows that the results were stored, not just
    // printed. Level counts from 0 there, so shown level 3 is stored as 2.
    auto store = SqliteStore::Open(Save());
    EXPECT_EQ(store->GetInt("TotalEarning"), s["cashAfter"].get<int>());
    EXPECT_EQ(store->GetInt("UnlockedLevel"), c.unlockedAfter);
    EXPECT_EQ(store->GetInt("Level"), c.level - 1);
}

// Only winning the newest level moves the unlock: level 3 with 2 unlocked gives 3, level 1 with 4
// unlocked stays at 4, and a lost level 10 stays at 9. The 3500 in the lost dialog row is not
// added to its expected reward.
INSTANTIATE_TEST_SUITE_P(
    Table, CareerEndTest,
    ::testing::Values(
        EndCase{"NewestLevelWon", 1, 1, "dialog", 0, "LevelComplete", 1, 1000},
        EndCase{"NewestThirdLevelWon", 3, 1, "dialog", 2, "LevelComplete", 3, 1400},
        EndCase{"OlderLevelWon", 1, 1, "dialog", 4, "LevelComplete", 4, 1000},
        EndCase{"NewestLevelLost", 10, 1, "dialog", 9, "LevelFailed", 9, 3500},
        EndCase{"NewestLevelWonToTheResultScene", 1, 1, "resultScene", 0, "LevelComplete", 1, -1},
        EndCase{"OlderLevelWonToTheResultScene", 1, 1, "resultScene", 3, "LevelComplete", 3, -1},
        EndCase{"NewestLevelLostToTheResultScene", 10, 1, "resultScene", 9, "LevelFailed", 9, -1}),
    [](const ::testing::TestParamInfo<EndCase>& p) { return std::string(p.param.label); });

TEST_F(CareerSimTest, TheSameSeedPlaysTheSameLevel) {
    json first = Summary({"--career", "4", "--seed", "3"});
    // The first run leaves its progress in the save, so it is removed to give the next run the
    // same start.
    std::filesystem::remove(Save());
    json second = Summary({"--career", "4", "--seed", "3"});
    for (json* s : {&first, &second}) s->erase("timing");
    EXPECT_EQ(first, second);
    std::filesystem::remove(Save());
    json other = Summary({"--career", "4", "--seed", "4"});
    other.erase("timing");
    EXPECT_NE(first, other) << "the seed plays a part";
}

TEST_F(CareerSimTest, OnlyTheTenLevelsAndTheGaragesCarsAreTaken) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const std::vector<Case> cases = {
        {{"--career", "0"}, "outside 1 to 10"},
        {{"--career", "11"}, "outside 1 to 10"},
        {{"--career", "-1"}, "not a whole decimal number"},
        {{"--career", "two"}, "not a whole decimal number"},
        {{"--career", "1.5"}, "not a whole decimal number"},
        {{"--career", "3", "--vehicle", "10"}, "not in the garage"},
        {{"--career", "3", "--career-end", "menu"}, "--career-end"},
        {{"--career-end", "dialog"}, "is for a career level"},
    };
    // A refusal exits with code 2, explains itself on the error stream and prints nothing else.
    // Each case needs two arguments or more, as args[1] labels its failures.
    for (const Case& c : cases) {
        const Run run = Sim(c.args);
        EXPECT_TRUE(run.ended.exited) << c.args[1];
        EXPECT_EQ(run.ended.code, 2) << c.args[1];
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.args[1] << ": " << run.err;
        EXPECT_TRUE(run.out.empty()) << c.args[1];
    }
}

TEST_F(CareerSimTest, AnUnownedGarageCarIsReplacedByTheFreeOneAndSaidSo) {
    const json s = Summary({"--career", "1", "--vehicle", "6"});
    EXPECT_EQ(s["career"]["vehicle"], 0);
    ASSERT_EQ(s["warnings"].size(), 1u) << s.dump();
    EXPECT_NE(s["warnings"][0].get<std::string>().find("not owned"), std::string::npos);
}

TEST_F(CareerSimTest, AnOwnedGarageCarIsDriven) {
    // The save key counts cars from 1 and the option from 0, so Vehicle7 is the car that --vehicle
    // 6 picks.
    SqliteStore::Open(Save())->SetInt("Vehicle7", 1);
    const json s = Summary({"--career", "1", "--vehicle", "6"});
    EXPECT_EQ(s["career"]["vehicle"], 6);
    EXPECT_TRUE(s["warnings"].empty()) << s.dump();
}

}  // namespace
}  // namespace wf::test
