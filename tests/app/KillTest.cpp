/*
 * Kills real matches with SIGKILL at random moments and checks that the save each one leaves opens
 * cleanly and holds the rewards the run had logged as written. One undisturbed run on a save of
 * its own first measures the reward and the run time. The trials then share a second save one
 * after another, so each is judged by how far the cash rose since the trial before.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/SqliteStore.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace wf {
namespace {

using Clock = std::chrono::steady_clock;

// An unset or empty variable gives the fallback; text without a leading number reads as 0 instead.
long long EnvNumber(const char* name, long long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoll(text) : fallback;
}

const std::vector<std::string> kMatch = {"sim",    "--mode", "DeathMatch", "--cars", "2",
                                         "--time", "2",      "--seed",     "1"};

std::vector<std::string> MatchOn(const std::string& save) {
    std::vector<std::string> args = kMatch;
    args.insert(args.end(), {"--save", save});
    return args;
}

// The cash additions the run logged as written: each line comes only after its commit.
long long Acknowledged(const std::string& log) {
    static const std::regex kWritten(R"(Saved store: TotalEarning ([+-]\d+) written)");
    long long total = 0;
    for (std::sregex_iterator it(log.begin(), log.end(), kWritten), end; it != end; ++it) {
        // The sign is part of the match, so +300 and -100 add up to 200.
        total += std::stoll((*it)[1].str());
    }
    return total;
}

struct Opened {
    bool clean = false;
    int cash = 0;
    std::string trouble;
};

// Opens the save as the next run would: it must open with no word in the log, nothing kept
// aside, and a file behind it.
Opened OpenAfterKill(const test::TempDir& dir, const std::string& save) {
    test::LogCapture log;
    auto store = SqliteStore::Open(save);
    Opened opened;
    // The read comes before the log is examined, so trouble it reports counts against the save as
    // well.
    opened.cash = store->GetInt("TotalEarning");
    opened.clean = store->HasFile() && log.Lines().empty() &&
                   test::FilesStartingWith(dir.Path(), "save.db.corrupt").empty();
    opened.trouble = testing::PrintToString(log.Lines());
    return opened;
}

TEST(KillTest, KilledMatchesLeaveACleanSaveWithEveryAcknowledgedReward) {
    const long long trials = EnvNumber("WF_KILL_TRIALS", 20);
    // The seed is printed at the end and in each failure, so WF_KILL_SEED can repeat the same
    // series of delays.
    const auto seed = static_cast<unsigned>(EnvNumber("WF_KILL_SEED", std::random_device{}()));
    std::mt19937 random(seed);
    test::TempDir dir;
    const std::string save = dir / "save.db";

    // One whole run shows what a match pays and how long a run takes.
    const auto started = Clock::now();
    // The measuring run writes whole.db, which leaves save.db unwritten and lets the trials count
    // from 0 cash.
    const test::Ended whole =
        test::Wait(test::Spawn(WF_BINARY, MatchOn(dir / "whole.db"), dir / "out", dir / "err"));
    const auto runTime = Clock::now() - started;
    ASSERT_TRUE(whole.exited && whole.code == 0) << test::ReadBytes(dir / "err");
    const long long reward = Acknowledged(test::ReadBytes(dir / "err"));
    ASSERT_GT(reward, 0) << "a whole run acknowledged no reward: " << test::ReadBytes(dir / "err");
    // Delays reach 1.3 times the measured run: a run of 1 s is killed after 0 to 1.3 s, so late
    // kills around the final commit are covered too.
    const auto longest = std::chrono::duration_cast<std::chrono::microseconds>(runTime * 13 / 10);

    long long killed = 0;
    long long faults = 0;
    long long lost = 0;
    int cash = 0;
    for (long long trial = 0; trial < trials; ++trial) {
        const pid_t pid = test::Spawn(WF_BINARY, MatchOn(save), dir / "out", dir / "err");
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(
            std::uniform_int_distribution<long long>(0, longest.count())(random)));
        kill(pid, SIGKILL);
        const test::Ended ended = test::Wait(pid);
        // A run that ended by itself before the signal is not counted as killed, but its save is
        // checked all the same.
        killed += ended.exited ? 0 : 1;
        const long long acknowledged = Acknowledged(test::ReadBytes(dir / "err"));

        const Opened opened = OpenAfterKill(dir, save);
        const long long gained = static_cast<long long>(opened.cash) - cash;
        // Killed between its commit and its line, a run may have paid without saying so.
        const bool sound = gained == acknowledged || gained == acknowledged + reward;
        if (!opened.clean || !sound) {
            ++faults;
            // Only a shortfall counts as lost: 300 acknowledged and 0 gained adds 300, while a
            // surplus adds 0.
            lost += std::max(0LL, acknowledged - gained);
            ADD_FAILURE() << "trial " << trial << " (seed " << seed << "): gained " << gained
                          << ", acknowledged " << acknowledged << ", log " << opened.trouble;
        }
        // The baseline moves on even after a fault, so one lost reward is not counted again in the
        // next trial.
        cash = opened.cash;
    }
    std::cout << "kill test: " << trials << " trials, " << killed << " killed, " << faults
              << " faults, " << lost << " lost to acknowledged rewards, seed " << seed << "\n";
    RecordProperty("trials", static_cast<int>(trials));
    RecordProperty("faults", static_cast<int>(faults));
    RecordProperty("lostRewards", static_cast<int>(lost));
    EXPECT_EQ(faults, 0);
}

}  // namespace
}  // namespace wf
