#pragma once

#include "platform/core/Math.h"
#include "platform/render/RenderTypes.h"

namespace wf {

/// The sky's colour by height, the same blend the sky shader draws (ShaderProgram's prelude):
/// the horizon colour at and below the horizon, easing into the zenith colour by about 33 degrees
/// up, so most of what a driver sees of the sky is near the horizon's haze.
class SkyGradient {
  public:
    /// Share of straight up (the y of a unit view direction) where the zenith colour is reached.
    static constexpr float kZenithHeight = 0.55f;

    explicit SkyGradient(const SkySettings& sky) : sky_(sky) {}

    /// Linear colour seen along a direction whose unit vector has this y (-1 down .. 1 up).
    Color At(float height) const;

  private:
    SkySettings sky_;
};

}  // namespace wf
