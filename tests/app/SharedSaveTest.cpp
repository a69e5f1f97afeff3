/*
 * Checks that processes sharing one save file lose none of each other's updates. The first test
 * forks children that use the store directly, holds them at a pipe until all are released
 * together, and compares the totals with the exact sum. The second launches whole headless matches
 * on one save, four at a time for five rounds, and compares the saved total with the sum of the
 * rewards printed in their JSON.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/SqliteStore.h"
#include "state/Cash.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

namespace wf {
namespace {

constexpr int kGames = 4;
constexpr int kRewardsEach = 20;
constexpr int kReward = 250;

// One game in a process of its own: it opens the save, waits until every game has opened it,
// then pays its rewards and take-downs the way a match does, with small pauses between them so
// that the games' writes interleave.
pid_t StartGame(const std::string& path, int gate, unsigned seed) {
    // The parent gets a nonzero value and returns at once; the child sees 0 and leaves through
    // _exit, so it never runs the rest of the test.
    const pid_t pid = fork();
    if (pid != 0) return pid;
    int code = 0;
    {
        // The inner block ends the store's life before _exit, which runs no destructors.
        auto store = SqliteStore::Open(path);
        char go = 0;
        // read blocks until the parent writes and takes a single byte, so each byte releases one
        // child. Code 3 also keeps the loop below from paying anything.
        if (!store->HasFile() || read(gate, &go, 1) != 1) code = 3;
        std::minstd_rand random(seed);
        for (int i = 0; i < kRewardsEach && code == 0; ++i) {
            AddCash(*store, kReward);
            AddToSaved(*store, "TakeDown", 1);
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 2000));
        }
    }
    _exit(code);
}

TEST(SharedSave, GamesPayingAtOnceKeepEveryReward) {
    test::TempDir dir;
    const std::string path = dir / "save.db";
    // The temporary ends with this statement, before any fork: a SQLite connection must not be
    // carried into a child process.
    SqliteStore::Open(path)->SetInt("TotalEarning", 1000);

    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> games;
    for (int game = 0; game < kGames; ++game) {
        games.push_back(StartGame(path, gate[0], static_cast<unsigned>(game + 1)));
    }
    // Every game has read the save before any pays: a game working from what it read at open
    // would overwrite the others' rewards.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::string go(kGames, 'g');
    ASSERT_EQ(write(gate[1], go.data(), go.size()), static_cast<ssize_t>(go.size()));
    close(gate[0]);
    close(gate[1]);
    for (pid_t game : games) {
        const test::Ended ended = test::Wait(game);
        EXPECT_TRUE(ended.exited && ended.code == 0)
            << "game " << game << " ended with " << ended.code;
    }

    auto store = SqliteStore::Open(path);
    // 1000 + 4 * 20 * 250 = 21000, and 4 * 20 = 80 take-downs; one lost update makes a total fall
    // short.
    EXPECT_EQ(store->GetInt("TotalEarning"), 1000 + kGames * kRewardsEach * kReward);
    EXPECT_EQ(store->GetInt("TakeDown"), kGames * kRewardsEach);
}

TEST(SharedSave, HeadlessMatchesAtOnceEarnWhatTheyReport) {
    test::TempDir dir;
    const std::string save = dir / "save.db";
    constexpr int kRounds = 5;
    long long reported = 0;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<pid_t> matches;
        for (int game = 0; game < kGames; ++game) {
            const std::string name = "match-" + std::to_string(round) + "-" + std::to_string(game);
            matches.push_back(
                test::Spawn(WF_BINARY,
                            {"sim", "--mode", "DeathMatch", "--cars", "2", "--time", "2", "--seed",
                             std::to_string(game + 1), "--save", save, "--json"},
                            dir / (name + ".json"), dir / (name + ".log")));
        }
        // Waiting starts only once the whole round is launched, so that the matches overlap.
        for (int game = 0; game < kGames; ++game) {
            const std::string name = "match-" + std::to_string(round) + "-" + std::to_string(game);
            const test::Ended ended = test::Wait(matches[game]);
            ASSERT_TRUE(ended.exited && ended.code == 0)
                << name << ": " << test::ReadBytes(dir / (name + ".log"));
            const auto summary = nlohmann::json::parse(test::ReadBytes(dir / (name + ".json")));
            ASSERT_TRUE(summary["reward"].is_number()) << summary.dump();
            reported += summary["reward"].get<long long>();
        }
    }
    ASSERT_GT(reported, 0) << "the matches paid nothing, so nothing was tested";
    EXPECT_EQ(SqliteStore::Open(save)->GetInt("TotalEarning"), reported);
}

}  // namespace
}  // namespace wf
