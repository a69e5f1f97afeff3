#pragma once

// A folder per test for the tests that start the game binary in a window; the window run itself
// and its screenshots are tests/support/WindowRun.h's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/WindowRun.h"

namespace wf::test {

namespace fs = std::filesystem;
using nlohmann::json;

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
        const int status = RunInWindow(WF_BINARY, args, log);
        log_ = ReadText(log);
        return status;
    }
    bool Logged(const std::string& text) const { return log_.find(text) != std::string::npos; }
    /// The run with exit `code` failed only because no window could be opened on this machine.
    bool NoDisplay(int code) const {
        return code != 0 && (Logged("no display with OpenGL") || Logged("Xvfb failed to start"));
    }

    fs::path dir_;
    std::string log_;
};

}  // namespace wf::test
