/*
 * Checks how impact speed maps to volume: silent below a least speed, a knock at it, then a rise
 * to full.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/audio/ImpactSound.h"

namespace wf {
namespace {

TEST(ImpactSound, RisesWithTheHitFromAKnockToFullVolume) {
    struct Case {
        float speed;
        float volume;
    };
    constexpr float kLeast = 2.0f;
    // The halfway speed must give the halfway volume, which pins the rise to a straight line.
    constexpr float kMid = (kLeast + ImpactSound::kFullSpeed) / 2;
    for (const Case& c :
         {Case{1.9f, 0.0f}, Case{kLeast, ImpactSound::kKnock},
          Case{kMid, (ImpactSound::kKnock + 1.0f) / 2}, Case{ImpactSound::kFullSpeed, 1.0f},
          Case{90.0f, 1.0f}, Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
        EXPECT_FLOAT_EQ(ImpactSound::VolumeAt(c.speed, kLeast), c.volume) << c.speed << " m/s";
    }
    // Here no span is left to rise over, and the hit is simply at full volume.
    EXPECT_FLOAT_EQ(ImpactSound::VolumeAt(30.0f, 25.0f), 1.0f) << "a least above full speed";
}

}  // namespace
}  // namespace wf
