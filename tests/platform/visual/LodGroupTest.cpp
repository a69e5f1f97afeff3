/*
 * Checks how a LodGroup picks a detail level and which children that choice draws. ScreenHeight
 * turns size, depth and view angle into a share of the screen, LevelFor maps such a share to a
 * level index or -1, and Draws answers for one child under that index. Each step is tested alone
 * with fixed inputs, so a failure points to a single step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameClock.h"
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

// Each threshold is paired with a value just below it, because reaching a height exactly counts:
// 0.5 gives level 0, 0.49 gives level 1, and 0.049 falls under the last height and gives -1.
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
    // 0.1 reaches only the third height, 0.05, which has no level to go with it.
    EXPECT_EQ(group.LevelFor(0.1f), -1);
    group.levels.resize(3);
    group.screenHeights = {0.5f};
    EXPECT_EQ(group.LevelFor(0.3f), -1);
    EXPECT_EQ(LodGroup{}.LevelFor(1.0f), -1) << "no levels at all";
}

// A level's own object, a piece that goes with the finest level and a child of no level, under
// each choice (-1: culled).
TEST(LodGroupTest, EachChildIsDrawnWithItsOwnLevelAndTheFinestOnesOnlyWithTheFirst) {
    GameClock clock;
    Scene scene("Group", clock);
    SceneObject& root = scene.CreateObject("Car");
    SceneObject& near = scene.CreateObject("Near", &root);
    SceneObject& far = scene.CreateObject("Far", &root);
    SceneObject& wheel = scene.CreateObject("Wheel", &root);
    SceneObject& smoke = scene.CreateObject("Smoke", &root);
    LodGroup group;
    group.levels = {&near, &far};
    // The wheel is in no level of its own, so it disappears with the near object at level 1, while
    // the unlisted smoke stays even at -1.
    group.withFinest = {&wheel};
    struct Row {
        int level;
        bool near, far, wheel, smoke;
    };
    for (const Row& r : {Row{0, true, false, true, true}, Row{1, false, true, false, true},
                         Row{-1, false, false, false, true}}) {
        EXPECT_EQ(group.Draws(&near, r.level), r.near) << r.level;
        EXPECT_EQ(group.Draws(&far, r.level), r.far) << r.level;
        EXPECT_EQ(group.Draws(&wheel, r.level), r.wheel) << r.level;
        EXPECT_EQ(group.Draws(&smoke, r.level), r.smoke) << r.level;
    }
}

TEST(LodGroupTest, ScreenHeightIsTheDiameterOverTheVisibleHeightAtItsDepth) {
    const float quarterTurn = 3.14159265f / 2.0f;
    // At 90 degrees the screen spans twice the depth.
    EXPECT_NEAR(LodGroup::ScreenHeight(2.0f, 10.0f, quarterTurn), 0.1f, 1e-5f);
    EXPECT_NEAR(LodGroup::ScreenHeight(2.0f, 20.0f, quarterTurn), 0.05f, 1e-5f);
    // The tangent of half this angle is 0.5, so 10 units of depth show 2 * 10 * 0.5 = 10 units of
    // height, and 2 / 10 = 0.2.
    EXPECT_NEAR(LodGroup::ScreenHeight(2.0f, 10.0f, 2.0f * std::atan(0.5f)), 0.2f, 1e-5f);
    // The plain formula would divide by zero here and give -0.2 at depth -5, so both cases must
    // yield a full screen instead.
    EXPECT_EQ(LodGroup::ScreenHeight(2.0f, 0.0f, quarterTurn), 1.0f) << "at the camera";
    EXPECT_EQ(LodGroup::ScreenHeight(2.0f, -5.0f, quarterTurn), 1.0f) << "behind it";
}

}  // namespace
}  // namespace wf::test
