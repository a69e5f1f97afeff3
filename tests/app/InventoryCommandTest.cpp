/*
 * Runs the built binary's inventory command as a child process and checks its exit code, its
 * listing and its error text. Inventory() does the running for every test: it sends both streams
 * to files in a temporary directory, waits for the end and returns copies. The tests then work on
 * those copies alone, by matching whole lines or searching the error text.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

namespace wf::test {
namespace {

struct Listed {
    int exitCode = -1;
    std::vector<std::string> lines;  ///< standard output
    std::string err;
};

Listed Inventory(const std::vector<std::string>& args) {
    TempDir dir;
    const pid_t pid = Spawn(WF_BINARY, args, dir / "out.txt", dir / "err.txt");
    bool timedOut = false;
    const Ended ended = WaitAtMost(pid, std::chrono::seconds(60), timedOut);
    Listed r;
    // A timeout or an end without a normal exit gives -1, so neither can pass for the codes 0 and
    // 2 the tests expect.
    r.exitCode = ended.exited && !timedOut ? ended.code : -1;
    std::istringstream out(ReadBytes(dir / "out.txt"));
    for (std::string line; std::getline(out, line);) r.lines.push_back(line);
    r.err = ReadBytes(dir / "err.txt");
    return r;
}

TEST(InventoryCommandTest, TheMatchSceneListsItsCarsLevelGroupsAndEveryRootsMeshSizes) {
    const Listed r = Inventory({"inventory", "GamePlay"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::regex sizes(R"((\S+) Vertices (\d+)  Triangles (\d+))");
    const std::regex count(R"((\d+) LodGroups found)");
    // The objects that carry a group are listed by name: the cars, computer-driven or the player's.
    const std::regex car(R"((Ravager|IronHog|Brute|Scorpion|Mammoth)(Player)?)");
    int groups = 0;
    int named = 0;
    int rules = 0;
    bool arenaListed = false;
    for (const std::string& line : r.lines) {
        std::smatch m;
        // Counts are summed, so the listing may spread its groups over several count lines.
        if (std::regex_match(line, m, count)) groups += std::stoi(m[1]);
        if (std::regex_match(line, car)) ++named;
        // A rule is exactly 47 dashes; a line of another length is not counted.
        if (line == std::string(47, '-')) ++rules;
        if (std::regex_match(line, m, sizes)) {
            EXPECT_EQ(std::stoll(m[3]) % 3, 0) << "three indices a triangle: " << line;
            // Once found, the arena stays found whatever lines follow.
            arenaListed = arenaListed || (m[1] == "Arena" && std::stoll(m[2]) > 0);
        }
    }
    EXPECT_TRUE(arenaListed);
    EXPECT_GT(rules, 1) << "one rule for every root object";
    // The default match: six cars, one group each.
    EXPECT_EQ(groups, 6);
    EXPECT_EQ(named, groups) << "each group is a car's";
}

TEST(InventoryCommandTest, AnUnknownSceneIsNamedWithTheScenesThereAre) {
    const Listed r = Inventory({"inventory", "Moon"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.lines.empty());
    EXPECT_NE(r.err.find("no scene named \"Moon\""), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("GamePlay"), std::string::npos) << r.err;
}

TEST(InventoryCommandTest, TheMenuSceneOpensWithoutAWindow) {
    const Listed r = Inventory({"inventory", "MainMenu"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(r.lines.empty());
}

}  // namespace
}  // namespace wf::test
