/*
 * Opens a small scene whose Lane object scrolls a shared road material, runs the engine clock, and
 * reads the resulting texture offset back from the material itself. A second scene covers
 * scrollers with no shared material to move, where the only result checked is a log line for each.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/visual/SharedMaterial.h"
#include "tests/support/GameFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

/// How far apart two offsets are on the repeat, where 0 and 1 meet.
float AroundTheRepeat(float a, float b) {
    // Offsets 0.99999 and 0 differ by 0.99999 plainly but by 0.00001 around the repeat. Both
    // inputs must lie within 0 to 1.
    const float d = std::abs(a - b);
    return std::min(d, 1.0f - d);
}

class UVScrollTest : public GameFixture {
  protected:
    static json Road(const char* name) {
        return {{"name", name},
                {"components",
                 {{{"type", "MeshHolder"}, {"material", "/Materials/Road"}},
                  {{"type", "UVScroll"}, {"scrollSpeedX", 0.5}, {"scrollSpeedY", -0.25}}}}};
    }
    Vec2 Offset() { return At("/Materials/Road").Get<SharedMaterial>()->mainTextureOffset; }
};

TEST_F(UVScrollTest, TheSharedMaterialScrollsWithGameTimeWrappedIntoOneRepeat) {
    // The authored 0.7 must not show in the result: added in, it would give 0.2 and 0.95 after 3
    // s.
    Open({{"objects",
           {{{"name", "Materials"},
             {"children",
              {{{"name", "Road"},
                {"components",
                 {{{"type", "SharedMaterial"}, {"mainTextureOffset", {0.7, 0.7}}}}}}}}},
            Road("Lane")}}});
    Run(3.0f);
    // 3 s at 0.5 and -0.25 repeats a second: 1.5 and -0.75, wrapped.
    EXPECT_NEAR(Offset().x, 0.5f, 1e-4f);
    EXPECT_NEAR(Offset().y, 0.25f, 1e-4f);
    engine_->Clock().SetTimeScale(2.0f);
    Run(0.5f);
    // Rounding may leave the offset just below 1 instead of at 0, hence the distance around the
    // repeat.
    EXPECT_LT(AroundTheRepeat(Offset().x, 0.0f), 1e-4f) << "4 s of game time: two whole repeats";
    EXPECT_LT(AroundTheRepeat(Offset().y, 0.0f), 1e-4f);
    EXPECT_GE(Offset().x, 0.0f);
    EXPECT_LT(Offset().x, 1.0f);
    EXPECT_GE(Offset().y, 0.0f);
    EXPECT_LT(Offset().y, 1.0f);
}

TEST_F(UVScrollTest, AnObjectWithoutASharedMaterialIsNamedInTheLogAndLeftAlone) {
    Open({{"objects",
           {{{"name", "Bare"}, {"components", {{{"type", "UVScroll"}}}}},
            {{"name", "Plain"},
             {"components", {{{"type", "MeshHolder"}}, {{"type", "UVScroll"}}}}}}}});
    Run(0.5f);
    EXPECT_TRUE(Logged("UVScroll: /Bare draws with no shared material"));
    EXPECT_TRUE(Logged("UVScroll: /Plain draws with no shared material"));
}

}  // namespace
}  // namespace wf::test
