#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"

namespace wf {

/// An interface rectangle: anchored inside its parent rectangle (or the screen), in reference
/// pixels of a 1280 x 720 screen, scaled to the window. Its opacity multiplies into children.
class UiRect : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};  ///< 0..1 of the parent, (0, 0) top-left
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f};  ///< reference pixels from the anchor point to the pivot
    Vec2 size{100.0f, 100.0f};    ///< reference pixels, added to the anchors' span
    float opacity = 1.0f;         ///< 0..1; an easing that overshoots may carry it past either end
    /// Reference pixels across that this rectangle and those under it still lay out in without
    /// overlapping; in a window taller than wide they scale up until that many span the window
    /// (UiLayout caps it). 0 keeps the plain fit, for pages laid out across the full reference.
    float portraitWidth = 0.0f;
    /// Reference pixels added to `anchoredPosition` in a window taller than wide, where a tree
    /// grown by its `portraitWidth` moves pieces out of each other's way.
    Vec2 portraitShift{0.0f};

    /// `opacity` held to 0..1, as it multiplies into the rectangles under it.
    float ClampedOpacity() const;
    /// Opacity including every interface rectangle above this one.
    float EffectiveOpacity() const;

    static void Describe(ComponentInfoBuilder<UiRect>& d);
};

}  // namespace wf
