#pragma once

// Shared by the tests that start the game binary in a window: decoding its screenshots, reading
// its files and the virtual display it runs in.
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

namespace wf::test {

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
    /// The pixel at column x, row y (top-left origin): red, green, blue, 0..255.
    const unsigned char* At(int x, int y) const {
        return &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)) *
                    3];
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

inline Picture Decode(const fs::path& png) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(png.c_str(), &p.width, &p.height, &channels, 3);
    if (!data) return p;
    p.rgb.assign(data,
                 data + static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 3);
    stbi_image_free(data);
    return p;
}

inline std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

/// How the binary is started: straight onto the display there is, else inside a virtual one.
inline std::string Launcher() {
    const char* display = std::getenv("DISPLAY");
    if ((display && *display) || !OnPath("xvfb-run")) return "";
    // Test programs run side by side: starting the search for a free display at a number of our
    // own keeps two of them from racing for the same one.
    return "xvfb-run -a -n " + std::to_string(100 + ::getpid() % 800) +
           " -s '-screen 0 1280x720x24' ";
}

/// Runs the game binary in a window (a virtual one where there is none), in a folder of its own
/// that goes with the test unless WF_KEEP_SCREENSHOTS is set.
class PlayRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("wf_play_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_suite()->name()) +
                "_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!std::getenv("WF_KEEP_SCREENSHOTS")) fs::remove_all(dir_);
    }
    /// Runs `wreckfield play` with these arguments; the exit code, with its output in log_.
    int Play(const std::string& args) { return Run("play " + args); }
    /// Runs the binary with these arguments; the exit code, with its output in log_.
    int Run(const std::string& args) {
        const fs::path log = dir_ / "play.log";
        const std::string command =
            Launcher() + WF_BINARY + " " + args + " > " + log.string() + " 2>&1";
        const int status = std::system(command.c_str());
        log_ = ReadText(log);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool Logged(const std::string& text) const { return log_.find(text) != std::string::npos; }

    fs::path dir_;
    std::string log_;
};

}  // namespace wf::test
