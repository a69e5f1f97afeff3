/*
 * Checks the spring ease and the punch curve at points worked out by hand, then plays a scale
 * punch on a scene object and reads its scale part way and after the end. The scene tests start
 * the punch through the scene's tweener and step time with Run. Their expected scales reuse the
 * curve values 0.875 and -0.625, so a wrong curve fails both kinds of test.
 */
#include <gtest/gtest.h>

#include "platform/tween/Easing.h"
#include "platform/tween/Tweener.h"
#include "tests/support/EngineFixture.h"

namespace wf::test {
namespace {

struct CurveCase {
    float t;
    float expected;
};

// Spring is 1 - (1-t)^3 cos(2.5 pi t); the cosine is 0, -1, 0, 1, 0 at t = 0.2 .. 1.
TEST(SpringEaseTest, GivesItsValuesWorkedOutByHand) {
    // At 0.5 the cosine is -0.7071, so 1 + 0.125 * 0.7071 = 1.0883883. The last two rows lie
    // outside 0..1 and must hold the end values.
    const CurveCase cases[] = {{0.0f, 0.0f},       {0.2f, 1.0f},  {0.4f, 1.216f},
                               {0.5f, 1.0883883f}, {0.6f, 1.0f},  {0.8f, 0.992f},
                               {1.0f, 1.0f},       {-1.0f, 0.0f}, {2.0f, 1.0f}};
    for (const CurveCase& c : cases)
        EXPECT_NEAR(ApplyEase(Ease::Spring, c.t), c.expected, 1e-5f) << "at " << c.t;
    EXPECT_EQ(ApplyEase(Ease::Spring, 1.0f), 1.0f) << "ends exactly on its target";
}

// (1-t) sin(4 pi t): the sine is +-1 at the odd eighths and 0 at the quarters.
TEST(PunchCurveTest, GivesItsValuesWorkedOutByHand) {
    const CurveCase cases[] = {{0.0f, 0.0f},      {0.125f, 0.875f}, {0.25f, 0.0f},
                               {0.375f, -0.625f}, {0.625f, 0.375f}, {0.875f, -0.125f},
                               {1.0f, 0.0f},      {-0.5f, 0.0f},    {1.5f, 0.0f}};
    for (const CurveCase& c : cases) EXPECT_NEAR(PunchCurve(c.t), c.expected, 1e-5f) << c.t;
    EXPECT_EQ(PunchCurve(1.0f), 0.0f);
}

class PunchScaleTest : public EngineFixture {
  protected:
    // Each call opens the scene anew, so the scale is back at (2, 0.5, 1).
    SceneObject& Target() {
        Open({{"objects", {{{"name", "Message"}, {"scale", {2, 0.5, 1}}}}}});
        return At("/Message");
    }
};

TEST_F(PunchScaleTest, SwingsAboutTheStartingScaleAndSettlesExactlyOnIt) {
    SceneObject& o = Target();
    const int id = GetScene().Tweens().PunchScale(o, Vec3(1.5f, 1.5f, 0.0f), 0.8f);
    ASSERT_NE(id, 0);
    // 0.1 s of 0.8 s is t = 0.125: 0.875 of the punch; 0.3 s is t = 0.375: -0.625 of it.
    Run(0.1f);
    EXPECT_NEAR(o.placement.localScale.x, 2.0f + 1.5f * 0.875f, 1e-3f);
    EXPECT_NEAR(o.placement.localScale.y, 0.5f + 1.5f * 0.875f, 1e-3f);
    EXPECT_EQ(o.placement.localScale.z, 1.0f) << "no punch on z";
    Run(0.2f);
    EXPECT_NEAR(o.placement.localScale.x, 2.0f - 1.5f * 0.625f, 1e-3f);
    // The total is now 0.9 s, past the 0.8 s duration, so the scale must match exactly, with no
    // rounding left over.
    Run(0.6f);
    EXPECT_EQ(o.placement.localScale, Vec3(2.0f, 0.5f, 1.0f));
    EXPECT_FALSE(GetScene().Tweens().IsRunning(id));
}

TEST_F(PunchScaleTest, RunsOnGameTimeUnlessAskedToIgnoreTheTimeScale) {
    for (const bool ignore : {false, true}) {
        SceneObject& o = Target();
        engine_->Clock().SetTimeScale(0.0f);
        GetScene().Tweens().PunchScale(o, Vec3(1.0f, 0.0f, 0.0f), 0.8f, ignore);
        Run(0.1f);
        // With time stopped the scale stays 2; ignoring the time scale gives 2 + 1 * 0.875 =
        // 2.875.
        EXPECT_NEAR(o.placement.localScale.x, ignore ? 2.875f : 2.0f, 1e-3f) << ignore;
        // Normal time is restored before the next pass opens its scene.
        engine_->Clock().SetTimeScale(1.0f);
    }
}

}  // namespace
}  // namespace wf::test
