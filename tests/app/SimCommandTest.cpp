#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace {

using nlohmann::json;

struct Result {
    int exitCode = -1;
    std::string out;
};

Result RunGame(const std::string& args) {
    const std::string command = std::string(WF_BINARY) + " " + args + " 2>/dev/null";
    Result r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) r.out += buffer.data();
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class SimCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("wf_sim_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    json Sim(const std::string& args) {
        const Result r = RunGame("sim " + args + " --json --save " + (dir_ / "save.db").string());
        EXPECT_EQ(r.exitCode, 0) << args;
        return json::parse(r.out);
    }
    std::filesystem::path dir_;
};

TEST_F(SimCommandTest, DeathMatchRosterHasTwoEqualTeamsAroundThePlayer) {
    const json s = Sim("--mode DeathMatch --cars 6 --vehicle 2 --seed 1 --time 2");
    int enemies = 0;
    int mates = 0;
    int players = 0;
    std::set<int> enemyModels;
    for (const auto& car : s["roster"]) {
        if (car["player"].get<bool>()) {
            ++players;
            EXPECT_EQ(car["tag"], "MyCars");
            EXPECT_EQ(car["team"], "myTeam");
            EXPECT_EQ(car["model"], 2);
        } else if (car["team"] == "enemyTeam") {
            ++enemies;
            EXPECT_EQ(car["tag"], "EnemyCars");
            enemyModels.insert(car["model"].get<int>());
        } else {
            ++mates;
            EXPECT_EQ(car["tag"], "MyCars");
            EXPECT_EQ(car["model"], 2);
        }
    }
    EXPECT_EQ(players, 1);
    EXPECT_EQ(enemies, 3);
    EXPECT_EQ(mates, 2);
    ASSERT_EQ(enemyModels.size(), 1u);
    EXPECT_NE(*enemyModels.begin(), 2);
}

TEST_F(SimCommandTest, FreeForAllPutsThePlayerAmongTheOpponents) {
    const json s = Sim("--mode FreeForAll --cars 3 --seed 4 --time 2");
    int opponents = 0;
    int players = 0;
    for (const auto& car : s["roster"]) {
        EXPECT_EQ(car["tag"], "EnemyCars");
        EXPECT_EQ(car["team"], "enemyTeam");
        (car["player"].get<bool>() ? players : opponents)++;
    }
    EXPECT_EQ(opponents, 3);
    EXPECT_EQ(players, 1);
}

TEST_F(SimCommandTest, RewardIsPaidIntoTheSavedStoreAndAddsUpOverRuns) {
    const json first = Sim("--mode DeathMatch --cars 4 --seed 2 --time 5");
    EXPECT_EQ(first["cashBefore"], 0);
    EXPECT_EQ(first["cashAfter"].get<long long>() - first["cashBefore"].get<long long>(),
              first["reward"].get<long long>());
    EXPECT_EQ(first["rewardText"], "$" + std::to_string(first["reward"].get<long long>()));
    const json second = Sim("--mode FreeForAll --cars 2 --seed 2 --time 5");
    EXPECT_EQ(second["cashBefore"], first["cashAfter"]);
    EXPECT_EQ(second["cashAfter"].get<long long>() - second["cashBefore"].get<long long>(),
              second["reward"].get<long long>());
}

TEST_F(SimCommandTest, SameSeedSameMatch) {
    json a = Sim("--mode CaptureTheFlag --cars 6 --seed 9 --time 20");
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    json b = Sim("--mode CaptureTheFlag --cars 6 --seed 9 --time 20");
    a.erase("timing");
    b.erase("timing");
    EXPECT_EQ(a, b);
}

TEST_F(SimCommandTest, WithoutASavePathTheRewardIsKeptInTheUsersDataFolder) {
    const char* previous = std::getenv("XDG_DATA_HOME");
    const std::string kept = previous ? previous : "";
    setenv("XDG_DATA_HOME", dir_.c_str(), 1);
    const Result first = RunGame("sim --mode DeathMatch --cars 4 --seed 2 --time 5 --json");
    const Result second = RunGame("sim --mode DeathMatch --cars 4 --seed 2 --time 5 --json");
    if (previous) {
        setenv("XDG_DATA_HOME", kept.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_EQ(second.exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "wreckfield" / "save.db"));
    const json a = json::parse(first.out);
    const json b = json::parse(second.out);
    ASSERT_GT(a["reward"].get<long long>(), 0) << "the check needs a paid reward";
    EXPECT_EQ(b["cashBefore"], a["cashAfter"]) << "the first run's reward was kept";
}

TEST(CommandLine, HelpVersionAndBadOptions) {
    EXPECT_EQ(RunGame("--help").exitCode, 0);
    const Result v = RunGame("--version");
    EXPECT_EQ(v.exitCode, 0);
    EXPECT_NE(v.out.find("wreckfield"), std::string::npos);
    for (const char* bad : {"--bogus", "sim --mode Deathmatch", "sim --cars -1", "sim --cars many",
                            "sim --time -5"}) {
        EXPECT_EQ(RunGame(bad).exitCode, 2) << bad;
    }
}

}  // namespace
