#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"

namespace wf {

/// A straight line between two world points, drawn while its object is shown (the laser).
class LineWidget : public Component {
  public:
    Vec3 from{0.0f};  ///< world metres
    Vec3 to{0.0f};    ///< world metres
    Color color = Color::Red();
    float width = 3.0f;  ///< screen pixels

    static void Describe(ComponentInfoBuilder<LineWidget>& d);
};

}  // namespace wf
