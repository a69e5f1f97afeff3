#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/WindowRunner.h"
#include "tests/window/WindowFixture.h"

namespace wf::test {
namespace {

/// An engine readied by the window runner's own set-up instead of the fixture's.
class WindowSetupTest : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        engine_.reset();  // first, so that the new engine becomes the current one
        engine_ = std::make_unique<Engine>(WF_ASSETS_DIR);
    }
};

// A navigation build that works leaves no mark; in a scene with nothing to drive on it logs
// that it failed, which shows when it ran. It must have run by the time the window's own step
// sees the scene open, so no run builds it inside its first physics step.
TEST_F(WindowSetupTest, NavigationIsBuiltAsTheSceneOpensBeforeTheWindowsOwnStep) {
    int windowSteps = 0;
    WindowRunner::PrepareWindowEngine(*engine_, [&](Scene&) {
        ++windowSteps;
        EXPECT_TRUE(Logged("Navigation mesh not built"));
    });
    Open({{"objects", nlohmann::json::array()}});
    EXPECT_EQ(windowSteps, 1);
}

}  // namespace
}  // namespace wf::test
