#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"

namespace wf {

/// A round image filling its interface rectangle: a disc, or a ring (on-screen sticks, steering
/// wheels and round buttons).
class RoundImage : public Component {
  public:
    Color color = Color::White();
    /// 0..1: share of the radius drawn from the rim inwards, so a ring keeps its look at any size;
    /// 0 or 1 fills the disc.
    float ringShare = 0.0f;

    static void Describe(ComponentInfoBuilder<RoundImage>& d);
};

}  // namespace wf
