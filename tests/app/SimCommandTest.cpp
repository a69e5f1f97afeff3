/*
 * Runs the built binary as a child process and checks its exit code, standard output and standard
 * error. RunGame builds the shell command and fills a Result; the fixture's SimRun adds --json and
 * a save file in a temporary folder of the test's own, and Sim goes on to expect exit code 0 and
 * parse the output. Runs within one test that use SimRun or Sim share that save file, so a reward
 * paid by one is the starting cash of the next. Tests that compare two runs must therefore remove
 * the save between them.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

namespace {

using nlohmann::json;

// exitCode keeps -1 when the process could not be started, so it never passes for a real exit
// code.
struct Result {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened gives an empty string, so callers see a failed comparison or a
// parse error instead of an error from here.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Runs the binary with `args`, its command line led by `env` (e.g. "env -u DISPLAY ").
Result RunGame(const std::string& args, const std::string& env = "") {
    // The process id keeps test processes that run side by side from writing to the same file.
    // Calls within one process reuse the name, which works because each call waits for its child
    // and then removes the file.
    const std::filesystem::path errFile = std::filesystem::temp_directory_path() /
                                          ("wf_sim_err_" + std::to_string(::getpid()) + ".txt");
    // The parts go to the shell unquoted, so `args` is split at its spaces and `env` has to end
    // with a space of its own. popen only hands back standard output, hence the redirection of
    // standard error to a file.
    const std::string command =
        env + std::string(WF_BINARY) + " " + args + " 2>" + errFile.string();
    Result r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    // fgets reads at most 4095 characters at a time; a longer line arrives in pieces that the loop
    // joins again.
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) r.out += buffer.data();
    // pclose waits for the child to end, so the error file is complete when it is read below. An
    // end by signal carries no exit code and is reported as -1.
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = ReadFile(errFile);
    std::filesystem::remove(errFile);
    return r;
}

class SimCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the path, so tests of this fixture do not see each other's
        // saves, even within one process.
        dir_ = std::filesystem::temp_directory_path() /
               ("wf_sim_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    Result SimRun(const std::string& args) {
        return RunGame("sim " + args + " --json --save " + (dir_ / "save.db").string());
    }
    // The exit code is checked with EXPECT because ASSERT returns without a value and cannot be
    // used in a function that returns one. Output that is not JSON makes parse throw, which also
    // fails the test.
    json Sim(const std::string& args) {
        const Result r = SimRun(args);
        EXPECT_EQ(r.exitCode, 0) << args << "\n" << r.err;
        return json::parse(r.out);
    }
    std::filesystem::path dir_;
};

// In a team mode the player is one of the cars asked for: 6 cars make 3 enemies, 2 team-mates and
// the player.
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
    // The whole enemy team drives one model, and not the player's. The size has to be asserted
    // first, since begin() of an empty set must not be dereferenced.
    ASSERT_EQ(enemyModels.size(), 1u);
    EXPECT_NE(*enemyModels.begin(), 2);
}

// Here --cars counts the opponents alone, so 3 cars give a roster of 4, and the player carries the
// same tag and team as the others.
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
    // The second run uses another mode but the same save file, so its starting cash must be what
    // the first run left.
    const json second = Sim("--mode FreeForAll --cars 2 --seed 2 --time 5");
    EXPECT_EQ(second["cashBefore"], first["cashAfter"]);
    EXPECT_EQ(second["cashAfter"].get<long long>() - second["cashBefore"].get<long long>(),
              second["reward"].get<long long>());
}

TEST_F(SimCommandTest, SameSeedSameMatch) {
    json a = Sim("--mode CaptureTheFlag --cars 6 --seed 9 --time 20");
    // The save has to go as well, or the second run would start with the first one's reward and
    // its cash figures would differ for a reason other than the seed.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    json b = Sim("--mode CaptureTheFlag --cars 6 --seed 9 --time 20");
    a.erase("timing");
    b.erase("timing");
    EXPECT_EQ(a, b);
}

TEST_F(SimCommandTest, WithoutASavePathTheRewardIsKeptInTheUsersDataFolder) {
    const char* previous = std::getenv("XDG_DATA_HOME");
    // The value is copied because the setenv below may invalidate the pointer that getenv
    // returned.
    const std::string kept = previous ? previous : "";
    setenv("XDG_DATA_HOME", dir_.c_str(), 1);
    // RunGame is called directly because SimRun would add --save. The child inherits the variable
    // set above.
    const Result first = RunGame("sim --mode DeathMatch --cars 4 --seed 2 --time 5 --json");
    const Result second = RunGame("sim --mode DeathMatch --cars 4 --seed 2 --time 5 --json");
    // The variable is put back before the first ASSERT, which would leave the function early. One
    // that was not set is removed again instead of being left empty.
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
    // With a reward of zero the cash would be the same before and after, and the comparison below
    // would pass even if nothing had been saved.
    ASSERT_GT(a["reward"].get<long long>(), 0) << "the check needs a paid reward";
    EXPECT_EQ(b["cashBefore"], a["cashAfter"]) << "the first run's reward was kept";
}

TEST_F(SimCommandTest, CarsIsTheCountSpawnedAndCarsAskedWhatWasAsked) {
    // Five cars halve to 2 a side, so 4 are spawned. Forty halve to 20 a side, cut to 16 enemies
    // and to 7 team-mates beside the player: 16 + 7 + 1 = 24. The leading zero in 010 does not
    // make it octal, which would be 8.
    struct Case {
        const char* args;
        int asked;
        int spawned;
    };
    // Odd team counts lose a car to the halving; the shipped arena has 16 enemy and 7 team-mate
    // spawn points, and 16 for Free For All opponents.
    for (const Case c :
         {Case{"--mode DeathMatch --cars 6", 6, 6}, Case{"--mode DeathMatch --cars 5", 5, 4},
          Case{"--mode CaptureTheFlag --cars 40", 40, 24}, Case{"--mode FreeForAll --cars 3", 3, 3},
          Case{"--mode FreeForAll --cars 40", 40, 16},
          Case{"--mode DeathMatch --cars 010", 10, 10}}) {
        const json s = Sim(std::string(c.args) + " --time 1");
        EXPECT_EQ(s["carsAsked"], c.asked) << c.args;
        EXPECT_EQ(s["cars"], c.spawned) << c.args;
        const auto others =
            std::count_if(s["roster"].begin(), s["roster"].end(),
                          [](const json& car) { return !car["player"].get<bool>(); });
        const bool freeForAll = std::string(c.args).find("FreeForAll") != std::string::npos;
        // The team modes count the player in "cars" and Free For All does not, so the player is
        // added to the others only in the team modes.
        EXPECT_EQ(others + (freeForAll ? 0 : 1), c.spawned) << c.args << ": the roster agrees";
    }
}

TEST_F(SimCommandTest, WarningsReachStandardErrorAndTheSummary) {
    const json quiet = Sim("--mode DeathMatch --cars 4 --time 1");
    // The key is checked first because reading a missing key from a const json object is
    // undefined.
    ASSERT_TRUE(quiet.contains("warnings"));
    EXPECT_EQ(quiet["warnings"], json::array());

    const Result capped = SimRun("--mode DeathMatch --cars 40 --time 1");
    ASSERT_EQ(capped.exitCode, 0) << capped.err;
    const json s = json::parse(capped.out);
    ASSERT_TRUE(s["warnings"].is_array());
    ASSERT_FALSE(s["warnings"].empty()) << "40 cars do not fit the arena's spawn points";
    for (const auto& warning : s["warnings"]) {
        const std::string text = warning.get<std::string>();
        EXPECT_NE(text.find("spawn points"), std::string::npos) << text;
        // Each warning in the summary must also stand word for word in the standard error of the
        // same run.
        EXPECT_NE(capped.err.find(text), std::string::npos) << "not on stderr: " << text;
    }
}

TEST_F(SimCommandTest, ALongMatchEndsWithAnOutcomeRightAfterItsTime) {
    // Between 5,440 s and 17,200 s the clock used to run past the runner's patience.
    const json s = Sim("--mode DeathMatch --cars 2 --seed 3 --time 5500");
    EXPECT_FALSE(s["outcome"].is_null());
    EXPECT_FALSE(s["reward"].is_null());
    // The end dialog pays 0.85 s after the clock ran out.
    EXPECT_GT(s["simSeconds"].get<double>(), 5500.85);
    // The upper limit leaves two frames of 1/60 s, about 0.033 s, so the match may end at 5500.883
    // s at the latest.
    EXPECT_LT(s["simSeconds"].get<double>(), 5500.85 + 2.0 / 60.0);
}

TEST_F(SimCommandTest, AMatchWhoseClockNeverRunsOutFailsInsteadOfReportingSuccess) {
    // A copy of the shipped assets whose match has no clock: nothing ends it.
    const std::filesystem::path assets = dir_ / "assets";
    std::filesystem::copy(WF_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    const std::filesystem::path hud = assets / "scenes" / "GamePlay.hud.json";
    json document = json::parse(ReadFile(hud));
    int removed = 0;
    // A lambda cannot name itself, so it is handed to itself as `self` to walk down through the
    // children.
    const auto strip = [&removed](auto& self, json& objects) -> void {
        for (json& object : objects) {
            if (object.contains("components")) {
                auto& components = object["components"];
                const auto before = components.size();
                components.erase(
                    std::remove_if(components.begin(), components.end(),
                                   [](const json& c) { return c["type"] == "Countdown"; }),
                    components.end());
                removed += static_cast<int>(before - components.size());
            }
            if (object.contains("children")) self(self, object["children"]);
        }
    };
    strip(strip, document["objects"]);
    // Exactly one clock must have gone. With none removed, the match would end normally and the
    // test would not be about a missing clock.
    ASSERT_EQ(removed, 1);
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before the binary reads it.
    std::ofstream(hud) << document.dump();

    const Result r = SimRun("--time 2 --assets " + assets.string());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("the match did not end"), std::string::npos) << r.err;
    // The summary is still printed when the run fails, with a null outcome to show that nobody won
    // or lost.
    const json s = json::parse(r.out);
    EXPECT_TRUE(s["outcome"].is_null());
    // For a match of 2 s the limit is 2 * 1.01 + 31 = 33.02 simulated seconds.
    EXPECT_LT(s["simSeconds"].get<double>(), 2.0 * 1.01 + 31.0)
        << "the guard scales with the match";
}

TEST(CommandLine, RefusesOptionsOutOfRangeOrNotDecimal) {
    struct Case {
        const char* args;
        const char* said;  ///< part of the message on stderr
    };
    // A window match that wrongly went ahead would end after a second instead of holding the test.
    for (const char* command : {"sim", "play --quit-at 1"}) {
        // The values sit just past a limit or use a notation that is refused: 18446744073709551616
        // is 2^64, one more than 64 unsigned bits hold, and 1e-60 is above zero but becomes zero
        // as a float. Indices start at 0, so with 5 vehicles 5 is the first one too many.
        for (const Case c :
             {Case{"--vehicle 5", "lists 5 vehicles"}, Case{"--vehicle 1000", "lists 5 vehicles"},
              Case{"--vehicle 0x1", "--vehicle"}, Case{"--time nan", "--time"},
              Case{"--time inf", "--time"}, Case{"--time -inf", "--time"},
              Case{"--time -5", "--time"}, Case{"--time 0", "--time"},
              Case{"--time 1e-60", "--time"}, Case{"--time 36000.5", "--time"},
              Case{"--time 0x1p4", "--time"}, Case{"--seed -1", "--seed"},
              Case{"--seed 18446744073709551616", "--seed"}, Case{"--seed 0x10", "--seed"},
              Case{"--cars 0x10", "--cars"}, Case{"--cars 0b11", "--cars"},
              Case{"--cars 1e1", "--cars"}, Case{"--cars 129", "--cars"},
              Case{"--cars +4", "--cars"}}) {
            const std::string line = std::string(command) + " " + c.args;
            const Result r = RunGame(line);
            // Exit code 2 means that the command line was refused; a run that started and then
            // failed gives 1.
            EXPECT_EQ(r.exitCode, 2) << line;
            EXPECT_NE(r.err.find(c.said), std::string::npos) << line << ": " << r.err;
        }
    }
}

TEST_F(SimCommandTest, OptionsNotGivenAreTheMatchSetupAsARunStartsIt) {
    struct Case {
        const char* args;
        const char* mode;
        int cars;
        float time;
        int vehicle;
    };
    // The first case gives no option and so pins all the defaults: Capture The Flag, 6 cars, 100 s
    // and vehicle 2. The others change some options and check that the rest keep those values.
    for (const Case c : {Case{"", "CaptureTheFlag", 6, 100.0f, 2},
                         Case{"--mode FreeForAll --time 3", "FreeForAll", 6, 3.0f, 2},
                         Case{"--cars 4 --vehicle 0", "CaptureTheFlag", 4, 100.0f, 0}}) {
        const json s = Sim(c.args);
        EXPECT_EQ(s["mode"], c.mode) << c.args;
        EXPECT_EQ(s["carsAsked"], c.cars) << c.args;
        EXPECT_FLOAT_EQ(s["matchTime"].get<float>(), c.time) << c.args;
        EXPECT_EQ(s["vehicle"], c.vehicle) << c.args;
        EXPECT_FALSE(s["outcome"].is_null()) << c.args << ": the match was played to its end";
    }
}

TEST_F(SimCommandTest, PlainWreckfieldWithoutADisplayPlaysAHeadlessMatchOnItsSave) {
    const std::filesystem::path save = dir_ / "plain.db";
    // The window's options are taken, and go unused where no window can open.
    const Result r = RunGame("--save " + save.string() + " --quit-at 1 --width 800",
                             "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ");
    // RunGame is used without "sim" and without --json, yet the output still has to parse as the
    // JSON summary.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json s = json::parse(r.out);
    EXPECT_EQ(s["mode"], "CaptureTheFlag");
    EXPECT_EQ(s["carsAsked"], 6);
    EXPECT_FALSE(s["outcome"].is_null());
    EXPECT_TRUE(std::filesystem::exists(save)) << "the match's reward went into the save given";
}

TEST_F(SimCommandTest, OptionsBeforeTheSubcommandAreItsOwnOrRefused) {
    const std::filesystem::path before = dir_ / "before.db";
    // --save stands before the subcommand here, so SimRun, which puts it last, does not fit.
    const Result r = RunGame("--save " + before.string() + " sim --time 2 --seed 1 --json");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(before)) << "the reward went into the save given first";

    const Result window = RunGame("--width 800 sim --time 2 --json");
    EXPECT_EQ(window.exitCode, 2);
    EXPECT_NE(window.err.find("--width does not go with sim"), std::string::npos) << window.err;
}

TEST_F(SimCommandTest, TakesTheEdgesOfEachRange) {
    // The seed is 2^64 - 1, the largest that fits, and vehicle 4 is the last of the five. Decimal
    // exponents are accepted for the time: 36000e-4 is 3.6 s.
    const json s = Sim("--seed 18446744073709551615 --vehicle 4 --time 36000e-4");
    EXPECT_EQ(s["seed"], 18446744073709551615ull);
    EXPECT_EQ(s["vehicle"], 4);
    EXPECT_FLOAT_EQ(s["matchTime"].get<float>(), 3.6f);
}

TEST(CommandLine, HelpVersionAndBadOptions) {
    EXPECT_EQ(RunGame("--help").exitCode, 0);
    const Result v = RunGame("--version");
    EXPECT_EQ(v.exitCode, 0);
    EXPECT_NE(v.out.find("wreckfield"), std::string::npos);
    // Mode names are matched by case: "Deathmatch" is refused where "DeathMatch" is taken.
    for (const char* bad : {"--bogus", "sim --mode Deathmatch", "sim --cars -1", "sim --cars many",
                            "sim --time -5"}) {
        EXPECT_EQ(RunGame(bad).exitCode, 2) << bad;
    }
}

}  // namespace

namespace {

// The summary is taken by value, so the caller's const object keeps its timing entry.
json WithoutTiming(json summary) {
    summary.erase("timing");
    return summary;
}

}  // namespace

TEST_F(SimCommandTest, TheCamerasFiguresAreTakenWithoutTouchingTheMatch) {
    const std::string match = "--mode DeathMatch --cars 8 --seed 2 --time 30";
    const json plain = Sim(match);
    // Without the first run's save, the watched run starts with the same cash and the two
    // summaries can be equal.
    std::filesystem::remove(dir_ / "save.db");
    const std::filesystem::path stats = dir_ / "camera.json";
    const json watched = Sim(match + " --stats " + stats.string());
    EXPECT_EQ(WithoutTiming(plain), WithoutTiming(watched)) << "a watched match plays the same";
    const json figures = json::parse(ReadFile(stats));
    // 30 s at 60 frames a second are 1800 frames, and the match runs on a little after its clock,
    // so there must be more.
    EXPECT_GT(figures["cameraFrames"].get<long long>(), 30 * 60) << figures.dump();
    EXPECT_EQ(figures["cameraInsideCarFrames"], 0) << figures.dump();
    EXPECT_LE(figures["maxNearestCarCover"].get<double>(), 0.5) << figures.dump();
    EXPECT_LE(figures["maxPlayerCarCover"].get<double>(), 0.5) << figures.dump();
    // A cover that stayed at zero would pass the upper limits above without the car ever being
    // seen.
    EXPECT_GT(figures["maxPlayerCarCover"].get<double>(), 0.0) << "the player's car was in view";
}

TEST_F(SimCommandTest, AStatsFileThatCannotBeWrittenFailsTheRunWithItsPath) {
    // The parent folder does not exist, so the file cannot be opened. The command line itself is
    // valid, which is why the run ends with 1 and not 2.
    const std::string path = (dir_ / "no-such-folder" / "camera.json").string();
    const Result r = SimRun("--time 2 --stats " + path);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cannot write " + path), std::string::npos) << r.err;
}
