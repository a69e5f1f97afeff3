#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"

namespace wf {

/// A line of interface text.
class TextWidget : public Component {
  public:
    std::string text;
    Color color = Color::White();
    float fontSize = 32.0f;  ///< reference pixels
    int align = 1;           ///< 0 left, 1 centre, 2 right

    static void Describe(ComponentInfoBuilder<TextWidget>& d);
};

}  // namespace wf
