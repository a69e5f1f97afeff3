/*
 * Checks that an AutoDestroy component removes its scene object after a delay counted in game
 * time, and that hiding and showing the object again does not postpone the removal.
 */
#include <gtest/gtest.h>

#include "menus/AutoDestroy.h"
#include "tests/support/GameFixture.h"

namespace wf::test {
namespace {

class AutoDestroyTest : public GameFixture {};

TEST_F(AutoDestroyTest, RemovesItsObjectAfterItsTimeOfGameTime) {
    Open({{"objects",
           {{{"name", "Spark"},
             {"components", {{{"type", "AutoDestroy"}, {"destoryTime", 2.0}}}}}}}});
    Ref<SceneObject> spark = &At("/Spark");
    engine_->Clock().SetTimeScale(0.0f);
    Run(5.0f);
    EXPECT_TRUE(spark) << "a paused game does not count";
    engine_->Clock().SetTimeScale(1.0f);
    Run(1.9f);
    EXPECT_TRUE(spark);
    Run(0.2f);
    EXPECT_FALSE(spark);
}

TEST_F(AutoDestroyTest, ShowingAgainKeepsTheFirstRemoval) {
    Open({{"objects", {{{"name", "Debris"}, {"components", {{{"type", "AutoDestroy"}}}}}}}});
    Ref<SceneObject> debris = &At("/Debris");
    Run(3.0f);
    At("/Debris").SetActive(false);
    At("/Debris").SetActive(true);
    // This is 5.1 s after the first showing but only 2.1 s after the second, so a delay restarted
    // by the second showing would leave the object alive.
    Run(2.1f);
    EXPECT_FALSE(debris) << "the first scheduled removal, 5 s after the first showing, comes first";
}

}  // namespace
}  // namespace wf::test
