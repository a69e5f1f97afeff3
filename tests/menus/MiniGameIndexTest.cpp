/*
 * A button wired to MiniGameIndex must load the first scene in the engine's list, at the end of
 * the frame. The test lists two scenes, opens the second and presses the button.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/GameFixture.h"

namespace wf::test {
namespace {

class MiniGameIndexTest : public GameFixture {};

TEST_F(MiniGameIndexTest, ItsButtonLoadsTheScenesOfBuildIndexZeroWhateverItsName) {
    // The blank scene lies in the test support folder, so its path is written relative to the
    // assets folder.
    const std::string blank =
        std::filesystem::relative(std::string(WF_TEST_SUPPORT_DIR) + "/Blank.json", WF_ASSETS_DIR)
            .string();
    // The order matters: Intro, added first, gets build index 0. Both entries share one file, so
    // only the list tells them apart.
    for (const char* name : {"Intro", "GamePlay"}) engine_->Scenes().Add({name, blank});
    std::string error;
    ASSERT_TRUE(engine_->OpenDocument("GamePlay",
                                      {{"objects",
                                        {{{"name", "Back"},
                                          {"components",
                                           {{{"type", "MiniGameIndex"}},
                                            {{"type", "Button"},
                                             {"target", "."},
                                             {"component", "MiniGameIndex"},
                                             {"operation", "LoadScene"}}}}}}}},
                                      &error))
        << error;
    ASSERT_TRUE(At("/Back").Get<Button>()->Press());
    EXPECT_EQ(GetScene().Name(), "GamePlay") << "the load waits for the end of the frame";
    engine_->Frame(1.0f / 60.0f);
    EXPECT_EQ(GetScene().Name(), "Intro");
    EXPECT_EQ(GetScene().BuildIndex(), 0);
}

}  // namespace
}  // namespace wf::test
