#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/WindowRunner.h"
#include "tests/support/SceneJson.h"
#include "tests/support/WindowFixture.h"

namespace wf::test {
namespace {

/// An engine readied by the window runner's own set-up instead of the fixture's.
class WindowSetupTest : public WindowFixture {
  protected:
    std::unique_ptr<Engine> PrepareLikeAWindow(std::function<void(Scene&)> sceneOpened) {
        SimOptions match;
        match.assetsDir = WF_ASSETS_DIR;
        std::string error;
        auto engine = WindowRunner::PrepareWindowEngine(MatchLaunch(match).KeepProgressInMemory(),
                                                        std::move(sceneOpened), &error);
        EXPECT_TRUE(engine) << error;
        return engine;
    }
};

// A navigation build that works leaves no mark; in a scene with nothing to drive on it logs
// that it failed, which shows when it ran. It must have run by the time the window's own step
// sees the scene open, so no run builds it inside its first physics step.
TEST_F(WindowSetupTest, NavigationIsBuiltAsTheSceneOpensBeforeTheWindowsOwnStep) {
    int windowSteps = 0;
    engine_ = PrepareLikeAWindow([&](Scene&) {
        ++windowSteps;
        EXPECT_TRUE(Logged("Navigation mesh not built"));
    });
    ASSERT_TRUE(engine_);
    // A wall without ground: the build is tried, and its warning shows that it ran.
    Open({{"objects", {Box("Wall", {0, 1, 0}, {1, 2, 30})}}});
    EXPECT_EQ(windowSteps, 1);
}

}  // namespace
}  // namespace wf::test
