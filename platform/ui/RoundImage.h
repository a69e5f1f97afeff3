#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"

namespace wf {

/// A round image filling its interface rectangle: a disc, or a ring of `ringWidth` (on-screen
/// sticks, steering wheels and round buttons).
class RoundImage : public Component {
  public:
    Color color = Color::White();
    /// Reference pixels from the rim inwards; 0 fills the disc.
    float ringWidth = 0.0f;

    static void Describe(ComponentInfoBuilder<RoundImage>& d);
};

}  // namespace wf
