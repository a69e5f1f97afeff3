#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"

namespace wf {

/// A filled image: a bar drawn filled from the left to `fill` of its width (health bars).
class FillImage : public Component {
  public:
    float fill = 1.0f;  ///< 0..1
    Color color = Color::White();

    /// Sets the fill, clamped to 0..1.
    void SetFill(float amount);

    static void Describe(ComponentInfoBuilder<FillImage>& d);
};

}  // namespace wf
