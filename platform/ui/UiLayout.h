#pragma once

#include "platform/core/Math.h"

namespace wf {

class UiRect;

/// A box in window pixels, top-left origin, y down.
struct UiBox {
    Vec2 min{0.0f};
    Vec2 size{0.0f};

    Vec2 Centre() const { return min + size * 0.5f; }
    /// Edges included.
    bool Contains(Vec2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x &&
               point.y <= min.y + size.y;
    }
};

/// Lays interface rectangles out in a window: anchors stretch with the parent box, while sizes
/// and offsets, given in pixels of the 1280 x 720 reference screen, scale so that the reference
/// screen fits inside the window. Rotation and scale of the objects do not move the boxes.
class UiLayout {
  public:
    static constexpr float kReferenceWidth = 1280.0f;
    static constexpr float kReferenceHeight = 720.0f;

    /// `windowPixels` is the drawable size; a zero or negative side is taken as one pixel.
    explicit UiLayout(Vec2 windowPixels);

    /// Window pixels per reference pixel.
    float Scale() const { return scale_; }
    /// The whole window.
    UiBox Screen() const { return {Vec2{0.0f}, window_}; }
    /// The box of `rect` inside the box of its parent.
    UiBox Place(const UiRect& rect, const UiBox& parent) const;
    /// The box of `rect` through the chain of interface rectangles above it, up to the screen.
    UiBox BoxOf(const UiRect& rect) const;

  private:
    Vec2 window_;
    float scale_;
};

}  // namespace wf
