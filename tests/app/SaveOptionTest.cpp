/*
 * Runs the built game as a child process with different --save paths and judges it by exit code,
 * captured output and what is left in the folder. Sim starts the process, waits for it and hands
 * all of that back as a SimRun. A path that cannot be a save must end in exit code 2 with the
 * folder's listing unchanged, while an ordinary file with damaged content must end in 0 and
 * survive, byte for byte, under a new name.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/FileBytes.h"
#include "tests/support/PathKinds.h"
#include "tests/support/TempDir.h"

namespace wf {
namespace {

struct SimRun {
    test::Ended ended;
    bool timedOut = false;
    std::string out;
    std::string err;
};

// A short headless match on the given save; output files live outside the folder under test.
SimRun Sim(const std::string& save) {
    // Made once and reused under the same two file names, so each run's output has to be read into
    // the result before the next call.
    static test::TempDir outputs;
    SimRun run;
    const pid_t pid = test::Spawn(
        WF_BINARY,
        {"sim", "--mode", "DeathMatch", "--cars", "2", "--time", "1", "--save", save, "--json"},
        outputs / "out", outputs / "err");
    // The files are read only after this wait, since a child still running could have written just
    // part of them.
    run.ended = test::WaitAtMost(pid, std::chrono::seconds(20), run.timedOut);
    run.out = test::ReadBytes(outputs / "out");
    run.err = test::ReadBytes(outputs / "err");
    return run;
}

class SaveOptionRefuses : public testing::TestWithParam<test::PathKind> {};

TEST_P(SaveOptionRefuses, WithExitTwoAndRenamesNothing) {
    test::TempDir dir;
    const std::string path = GetParam().make(dir);
    // Taken after make has built the path, so the comparison at the end shows only what the game
    // changed.
    const std::vector<std::string> before = test::Listing(dir.Path());

    const SimRun run = Sim(path);
    EXPECT_FALSE(run.timedOut) << "the game hung on " << path;
    EXPECT_TRUE(run.ended.exited && run.ended.code == 2) << "exit " << run.ended.code << "\n"
                                                         << run.err;
    EXPECT_NE(run.err.find(path), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("not a save file"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << "no match runs on a refused save";
    EXPECT_EQ(test::Listing(dir.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(Paths, SaveOptionRefuses, testing::ValuesIn(test::NotASaveFile()),
                         [](const testing::TestParamInfo<test::PathKind>& param) {
                             return std::string(param.param.name);
                         });

TEST(SaveOption, EmptyPathIsRefused) {
    const SimRun run = Sim("");
    EXPECT_TRUE(run.ended.exited && run.ended.code == 2) << "exit " << run.ended.code << "\n"
                                                         << run.err;
    EXPECT_NE(run.err.find("--save"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
}

TEST(SaveOption, DamagedSaveFileIsKeptAsideWithAWarning) {
    test::TempDir dir;
    const std::string path = dir / "save.db";
    test::WriteBytes(path, std::string(4096, 'z'));

    const SimRun run = Sim(path);
    ASSERT_TRUE(run.ended.exited && run.ended.code == 0) << run.err;
    const auto aside = test::FilesStartingWith(dir.Path(), "save.db.corrupt-");
    // Has to stop the test on failure, because front() below needs an entry.
    ASSERT_EQ(aside.size(), 1u) << run.err;
    EXPECT_EQ(test::ReadBytes(aside.front()), std::string(4096, 'z'));
    // --json keeps the log quiet: only a warning reaches stderr.
    EXPECT_NE(run.err.find("save kept aside"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(aside.front().string()), std::string::npos) << run.err;
}

}  // namespace
}  // namespace wf
