/*
 * Blends horizon into zenith colour on the CPU; curve and height limit must match the shader
 * prelude's.
 */
#include "platform/render/SkyGradient.h"

#include <algorithm>

namespace wf {

Color SkyGradient::At(float height) const {
    float t = std::clamp(height / kZenithHeight, 0.0f, 1.0f);
    // Eases out: height 0.275 gives 0.5, then 0.75.
    t *= 2.0f - t;
    const auto blend = [t](float low, float high) { return low + (high - low) * t; };
    return {blend(sky_.horizon.r, sky_.zenith.r), blend(sky_.horizon.g, sky_.zenith.g),
            blend(sky_.horizon.b, sky_.zenith.b), 1.0f};
}

}  // namespace wf
