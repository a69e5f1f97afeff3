/*
 * Checks how a camera shake dies away, how a second hit acts on one still running, and that the
 * lens offset follows elapsed time and not the way it is cut into frames. No scene is needed: each
 * test owns its shake, starts it with Shake, steps it with Advance and reads Strength and Offset.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/vehicles/CameraShake.h"

namespace wf::test {
namespace {

TEST(CameraShakeTest, DiesAwayWithinItsTimeAndAWeakerHitDoesNotCutAStrongOneShort) {
    CameraShake shake;
    EXPECT_EQ(shake.Strength(), 0.0f) << "still before any hit";
    shake.Shake(0.8f);
    EXPECT_FLOAT_EQ(shake.Strength(), 0.8f);
    float last = shake.Strength();
    for (int frame = 0; frame < 12; ++frame) {
        // Twelve equal steps add up to kSeconds, give or take rounding, which is why the end is
        // compared with a tolerance.
        shake.Advance(CameraShake::kSeconds / 12.0f);
        EXPECT_LT(shake.Strength(), last) << "frame " << frame;
        last = shake.Strength();
        if (frame == 2) {
            shake.Shake(0.1f);  // a graze while it still shakes hard
            EXPECT_EQ(shake.Strength(), last) << "the stronger shake runs on";
        }
    }
    EXPECT_NEAR(shake.Strength(), 0.0f, 1e-5f) << "gone after kSeconds";
    EXPECT_NEAR(glm::length(shake.Offset()), 0.0f, 1e-5f) << "the lens is back at rest";
    shake.Shake(3.0f);
    EXPECT_FLOAT_EQ(shake.Strength(), 1.0f) << "strength is held to 1";
}

TEST(CameraShakeTest, TheLensIsWhereverTheClockSaysWhateverTheFrameRate) {
    // One shake played at 30, 60 and 144 frames a second (and at uneven frames): at the same
    // game time the lens stands in the same place.
    const std::vector<std::vector<float>> rates = {
        {1.0f / 30.0f}, {1.0f / 60.0f}, {1.0f / 144.0f}, {0.011f, 0.023f, 0.004f}};
    std::vector<Vec2> at;
    for (const auto& frames : rates) {
        CameraShake shake;
        shake.Shake(0.6f);
        double clock = 0.0;
        std::size_t i = 0;
        // Stops before a frame that would pass 0.2 s; the small allowance keeps a last frame that
        // overshoots only by rounding.
        while (clock + frames[i % frames.size()] <= 0.2 + 1e-6) {
            shake.Advance(frames[i % frames.size()]);
            clock += frames[i % frames.size()];
            ++i;
        }
        // Plays the remainder so that each rate ends at the same time. The uneven frames fit five
        // rounds of 0.038 s, or 0.190 s, and the next 0.011 s would go too far, so about 0.010 s
        // is left.
        shake.Advance(static_cast<float>(0.2 - clock));
        at.push_back(shake.Offset());
    }
    // Had the shake already ended, the offsets would all be zero and agree without proving
    // anything.
    ASSERT_GT(glm::length(at.front()), 0.01f) << "still shaking at 0.2 s";
    for (std::size_t r = 1; r < at.size(); ++r)
        EXPECT_LT(glm::distance(at[r], at.front()), 1e-3f) << "rate " << r;
}

}  // namespace
}  // namespace wf::test
