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
    /// Drawn round every letter so the text reads on any background; an alpha of 0 draws none.
    Color outline{0.0f, 0.0f, 0.0f, 0.0f};

    static void Describe(ComponentInfoBuilder<TextWidget>& d);
};

}  // namespace wf
