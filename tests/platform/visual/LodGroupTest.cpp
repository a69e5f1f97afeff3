#include <gtest/gtest.h>

#include <cmath>

#include "platform/visual/LodGroup.h"

namespace wf::test {
namespace {

struct LevelCase {
    float screenHeight;
    int level;
};

class LodLevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LodLevelTest, TheFirstLevelWhoseHeightTheBoundsReachIsChosen) {
    LodGroup group;
    group.levels.resize(3);
    group.screenHeights = {0.5f, 0.2f, 0.05f};
    EXPECT_EQ(group.LevelFor(GetParam().screenHeight), GetParam().level)
        << "at " << GetParam().screenHeight << " of the screen";
}

INSTANTIATE_TEST_SUITE_P(Heights, LodLevelTest,
                         ::testing::Values(LevelCase{2.0f, 0}, LevelCase{0.9f, 0},
                                           LevelCase{0.5f, 0}, LevelCase{0.49f, 1},
                                           LevelCase{0.2f, 1}, LevelCase{0.1f, 2},
                                           LevelCase{0.05f, 2}, LevelCase{0.049f, -1},
                                           LevelCase{0.0f, -1}));

TEST(LodGroupTest, ALevelWithoutAHeightOrAHeightWithoutALevelIsNeverChosen) {
    LodGroup group;
    group.levels.resize(2);
    group.screenHeights = {0.5f, 0.2f, 0.05f};
    EXPECT_EQ(group.LevelFor(0.1f), -1);
    group.levels.resize(3);
    group.screenHeights = {0.5f};
    EXPECT_EQ(group.LevelFor(0.3f), -1);
    EXPECT_EQ(LodGroup{}.LevelFor(1.0f), -1) << "no levels at all";
}

TEST(LodGroupTest, ScreenHeightIsTheDiameterOverTheVisibleHeightAtItsDepth) {
    const float quarterTurn = 3.14159265f / 2.0f;
    // At 90 degrees the screen spans twice the depth.
    EXPECT_NEAR(LodGroup::ScreenHeight(2.0f, 10.0f, quarterTurn), 0.1f, 1e-5f);
    EXPECT_NEAR(LodGroup::ScreenHeight(2.0f, 20.0f, quarterTurn), 0.05f, 1e-5f);
    EXPECT_NEAR(LodGroup::ScreenHeight(2.0f, 10.0f, 2.0f * std::atan(0.5f)), 0.2f, 1e-5f);
    EXPECT_EQ(LodGroup::ScreenHeight(2.0f, 0.0f, quarterTurn), 1.0f) << "at the camera";
    EXPECT_EQ(LodGroup::ScreenHeight(2.0f, -5.0f, quarterTurn), 1.0f) << "behind it";
}

}  // namespace
}  // namespace wf::test
