/*
 * Checks ApplyEase at single points and then along the whole elastic curve. Times outside 0 to 1
 * are held to the ends: -0.5 gives 0 and 1.5 gives 1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/Easing.h"

namespace wf::test {
namespace {

TEST(EasingTest, CurvesGiveTheirValuesWorkedOutByHand) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Sine in-out is (1 - cos(pi t)) / 2. Elastic out is 2^(-10 t) sin((10 t - 3/4) 2 pi / 3) + 1,
    // whose sine lands on +-1/2 at t = 0.05, 0.1 and 0.25.
    const Case cases[] = {
        {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.75f, 0.8535534f}, {Ease::OutElastic, 0.05f, 0.6464466f},
        {Ease::OutElastic, 0.1f, 1.25f},      {Ease::OutElastic, 0.25f, 0.9116117f},
        {Ease::OutElastic, 0.0f, 0.0f},       {Ease::OutElastic, 1.0f, 1.0f},
        {Ease::OutElastic, -0.5f, 0.0f},      {Ease::OutElastic, 1.5f, 1.0f},
    };
    // For elastic out at t = 0.1 the decay 2^-1 times the sine 1/2, plus 1, makes 1.25.
    for (const Case& c : cases) {
        EXPECT_NEAR(ApplyEase(c.ease, c.t), c.expected, 1e-5f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
    }
}

TEST(EasingTest, ElasticOutOvershootsThenSettlesOntoOne) {
    float peak = 0.0f;
    float lastDeviation = 0.0f;
    for (int i = 1; i < 1000; ++i) {
        const float v = ApplyEase(Ease::OutElastic, static_cast<float>(i) / 1000.0f);
        peak = std::max(peak, v);
        // From t = 0.9 on, the decay factor is at most 2^-9, about 0.00195, so the swing stays
        // inside the 0.0025 allowed below. The loop stops at 0.999 because the end itself is
        // checked separately.
        if (i >= 900) lastDeviation = std::max(lastDeviation, std::abs(v - 1.0f));
    }
    // The first swing peaks near t = 0.075 at about 1.373.
    EXPECT_GT(peak, 1.37f);
    EXPECT_LT(peak, 1.38f);
    EXPECT_LT(lastDeviation, 2.5e-3f) << "the ringing has died down by the last tenth";
    EXPECT_EQ(ApplyEase(Ease::OutElastic, 1.0f), 1.0f) << "ends exactly on its target";
}

}  // namespace
}  // namespace wf::test
