// Plays a Death Match in a window through the real binary: under xvfb-run when there is no
// display, as CI runs it, and skipped only when no display can be opened at all.
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    /// Different colours from row `fromRow` down.
    std::size_t DistinctColours(int fromRow = 0) const {
        std::set<unsigned> colours;
        const std::size_t begin =
            static_cast<std::size_t>(fromRow) * static_cast<std::size_t>(width) * 3;
        for (std::size_t i = begin; i + 2 < rgb.size(); i += 3)
            colours.insert(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
        return colours.size();
    }
    /// Mean absolute difference per channel, 0..255.
    double DifferenceFrom(const Picture& other) const {
        if (other.rgb.size() != rgb.size() || rgb.empty()) return 0.0;
        double sum = 0.0;
        for (std::size_t i = 0; i < rgb.size(); ++i)
            sum += std::abs(int(rgb[i]) - int(other.rgb[i]));
        return sum / static_cast<double>(rgb.size());
    }
};

Picture Decode(const fs::path& png) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(png.c_str(), &p.width, &p.height, &channels, 3);
    if (!data) return p;
    p.rgb.assign(data,
                 data + static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 3);
    stbi_image_free(data);
    return p;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

/// How the binary is started: straight onto the display there is, else inside a virtual one.
std::string Launcher() {
    const char* display = std::getenv("DISPLAY");
    if ((display && *display) || !OnPath("xvfb-run")) return "";
    // Test programs run side by side: starting the search for a free display at a number of our
    // own keeps two of them from racing for the same one.
    return "xvfb-run -a -n " + std::to_string(100 + ::getpid() % 800) +
           " -s '-screen 0 1280x720x24' ";
}

class PlayEndToEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("wf_play_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!std::getenv("WF_KEEP_SCREENSHOTS")) fs::remove_all(dir_);
    }
    /// Runs `wreckfield play` with these arguments; the exit code, with its output in log_.
    int Play(const std::string& args) {
        const fs::path log = dir_ / "play.log";
        const std::string command =
            Launcher() + WF_BINARY + " play " + args + " > " + log.string() + " 2>&1";
        const int status = std::system(command.c_str());
        log_ = ReadText(log);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool Logged(const std::string& text) const { return log_.find(text) != std::string::npos; }

    fs::path dir_;
    std::string log_;
};

TEST_F(PlayEndToEndTest, ADeathMatchIsDrivenPausedResumedAndDrawn) {
    const fs::path script = dir_ / "drive.jsonl";
    std::ofstream(script) << R"({"at": 0.5, "down": "Up"}
{"at": 2.5, "down": "Right"}
{"at": 3.2, "up": "Right"}
{"at": 4.0, "press": "Escape"}
{"at": 4.5, "click": "/HUD/NoSuchWidget"}
{"realAt": 6.5, "click": "/HUD/PauseDialog/Panel/Resume"}
{"at": 9.5, "up": "Up"}
)";
    const fs::path start = dir_ / "start.png", paused = dir_ / "paused.png",
                   middle = dir_ / "middle.png";
    const int code = Play(
        "--mode DeathMatch --cars 8 --time 100 --vehicle 2 --seed 3 --assets " +
        std::string(WF_ASSETS_DIR) + " --save " + (dir_ / "save.db").string() + " --script " +
        script.string() + " --screenshot-at 1 " + start.string() + " --screenshot-at 5 " +
        paused.string() + " --screenshot-at 8 " + middle.string() + " --quit-at 10 --dump-ui " +
        (dir_ / "ui.json").string() + " --stats " + (dir_ / "stats.json").string());
    if (code != 0 && (Logged("no display with OpenGL") || Logged("Xvfb failed to start")))
        GTEST_SKIP() << "no display can be opened here:\n" << log_;
    ASSERT_EQ(code, 0) << log_;
    EXPECT_TRUE(Logged("drive.jsonl:5: no object at /HUD/NoSuchWidget"))
        << "a bad widget path is named and skipped";

    const json stats = json::parse(ReadText(dir_ / "stats.json"));
    EXPECT_GE(stats["gameSeconds"].get<double>(), 10.0);
    EXPECT_LT(stats["lowestTimeScale"].get<double>(), 0.01) << "the pause dialog held the game";
    EXPECT_GT(stats["playerMetres"].get<double>(), 20.0)
        << "the script's keys drove the player's car";
    ASSERT_EQ(stats["screenshots"].size(), 3u);
    for (const json& shot : stats["screenshots"]) {
        EXPECT_TRUE(shot["written"].get<bool>()) << shot.dump();
        EXPECT_GT(shot["playerMeshes"].get<int>(), 0)
            << "the player's car is in view: " << shot.dump();
        EXPECT_GE(shot["wheels"].get<int>(), 32) << "eight cars on their wheels: " << shot.dump();
    }

    std::vector<Picture> pictures;
    for (const fs::path& png : {start, paused, middle}) {
        pictures.push_back(Decode(png));
        EXPECT_EQ(pictures.back().width, 1280) << png;
        EXPECT_EQ(pictures.back().height, 720) << png;
        // A blank frame has one colour, a bare interface over a cleared screen a few dozen; the
        // shaded arena and cars give hundreds even in the lower part, below the interface.
        EXPECT_GT(pictures.back().DistinctColours(), 500u) << png << " looks blank";
        EXPECT_GT(pictures.back().DistinctColours(720 * 6 / 10), 150u)
            << png << ": no arena in the lower part";
    }
    EXPECT_GT(pictures[0].DifferenceFrom(pictures[2]), 5.0)
        << "the car moved on between the start and the middle";
    EXPECT_GT(pictures[0].DifferenceFrom(pictures[1]), 5.0)
        << "the pause dialog covers the picture";

    const json ui = json::parse(ReadText(dir_ / "ui.json"));
    std::map<std::string, json> widgets;
    for (const json& w : ui["widgets"]) widgets[w["path"]] = w;
    ASSERT_TRUE(widgets.contains("/HUD/Clock"));
    const std::string clock = widgets["/HUD/Clock"]["text"];
    const auto colon = clock.find(':');
    ASSERT_NE(colon, std::string::npos) << clock;
    const int left = std::stoi(clock.substr(0, colon)) * 60 + std::stoi(clock.substr(colon + 1));
    EXPECT_NEAR(left, 90, 2) << "ten seconds of a 100 s match have gone: " << clock;
    EXPECT_FALSE(widgets["/HUD/PauseDialog"]["active"].get<bool>()) << "resumed and closed";
    EXPECT_TRUE(widgets["/HUD/PauseButton"]["active"].get<bool>());
    EXPECT_TRUE(widgets["/HUD/PauseButton"]["interactable"].get<bool>());
}

TEST_F(PlayEndToEndTest, TheEndDialogsButtonsLeaveOrPlayTheMatchAgain) {
    const fs::path script = dir_ / "end.jsonl";
    std::ofstream(script) << R"({"at": 3.5, "click": "/HUD/DMEndDialog/Panel/Home"}
{"at": 4.0, "click": "/HUD/DMEndDialog/Panel/Restart"}
)";
    const int code = Play(
        "--mode DeathMatch --cars 4 --time 2 --assets " + std::string(WF_ASSETS_DIR) + " --save " +
        (dir_ / "save.db").string() + " --script " + script.string() + " --quit-at 5 --dump-ui " +
        (dir_ / "ui.json").string() + " --stats " + (dir_ / "stats.json").string());
    if (code != 0 && (Logged("no display with OpenGL") || Logged("Xvfb failed to start")))
        GTEST_SKIP() << "no display can be opened here:\n" << log_;
    ASSERT_EQ(code, 0) << log_;
    EXPECT_TRUE(Logged("Scene \"MainMenu\" is not in the scene list"))
        << "home asks for the menu, which is not there yet";
    const json stats = json::parse(ReadText(dir_ / "stats.json"));
    EXPECT_EQ(stats["scenesOpened"], 2) << "restart opened the match again";
    const json ui = json::parse(ReadText(dir_ / "ui.json"));
    std::map<std::string, json> widgets;
    for (const json& w : ui["widgets"]) widgets[w["path"]] = w;
    EXPECT_FALSE(widgets["/HUD/DMEndDialog"]["active"].get<bool>())
        << "the new match has no end dialog up";
    // Restarted at about 4 s with a 2 s match, so about one second is left at 5 s.
    const std::string clock = widgets["/HUD/Clock"]["text"];
    EXPECT_TRUE(clock == "0:01" || clock == "0:02")
        << "its clock runs from the match time again: " << clock;
}

TEST_F(PlayEndToEndTest, AMatchWithoutOptionsIsTheMatchSetupARunStartsWith) {
    const int code =
        Play("--assets " + std::string(WF_ASSETS_DIR) + " --save " + (dir_ / "save.db").string() +
             " --quit-at 0.5 --stats " + (dir_ / "stats.json").string());
    if (code != 0 && (Logged("no display with OpenGL") || Logged("Xvfb failed to start")))
        GTEST_SKIP() << "no display can be opened here:\n" << log_;
    ASSERT_EQ(code, 0) << log_;
    const json stats = json::parse(ReadText(dir_ / "stats.json"));
    ASSERT_EQ(stats["scenes"].size(), 1u) << stats["scenes"].dump();
    const json& opened = stats["scenes"][0];
    EXPECT_EQ(opened["name"], "GamePlay");
    EXPECT_EQ(opened["realSeconds"], 0.0) << "the match is the run's first scene";
    EXPECT_EQ(opened["battleMode"], "CaptureTheFlag");
    EXPECT_EQ(opened["totalPlayers"], 6);
    EXPECT_EQ(opened["matchTime"], 100.0);
    EXPECT_EQ(opened["playerCarIndex"], 2);
}

TEST_F(PlayEndToEndTest, AMalformedScriptStopsTheRunWithOneClearMessage) {
    const fs::path script = dir_ / "bad.jsonl";
    std::ofstream(script) << "{\"at\": 1, \"down\": \"Up\"}\n{\"at\": 2, \"down\": \"Jump\"}\n";
    EXPECT_EQ(Play("--script " + script.string() + " --save " + (dir_ / "save.db").string()), 1);
    EXPECT_TRUE(Logged("bad.jsonl:2: key \"Jump\" is none of")) << log_;
    EXPECT_FALSE(Logged("Window:")) << "no window is opened for a script that cannot run";
}

}  // namespace
