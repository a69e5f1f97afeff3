#include "platform/audio/ImpactSound.h"

#include <algorithm>
#include <cmath>

namespace wf {

float ImpactSound::VolumeAt(float speed, float least) {
    if (!std::isfinite(speed) || !std::isfinite(least) || speed < least) return 0.0f;
    const float span = kFullSpeed - least;
    // A `least` at or above kFullSpeed leaves no ramp, so such hits get full volume without
    // dividing by zero.
    const float share = span > 0.0f ? std::min((speed - least) / span, 1.0f) : 1.0f;
    // With `least` 4, a hit at 12 has share 0.5 and gives 0.15 + 0.85 * 0.5 = 0.575.
    return kKnock + (1.0f - kKnock) * share;
}

}  // namespace wf
