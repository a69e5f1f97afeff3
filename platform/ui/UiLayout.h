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
///
/// In a window taller than wide that plain fit leaves text too small to read, so a rectangle
/// that declares a `portraitWidth` lays itself and everything under it out larger: until that
/// many reference pixels span the window's width, but never past the fit of the reference
/// screen's long side to the window's long side. That cap meets the plain fit in a square
/// window, so the interface does not jump as a window is resized through square.
class UiLayout {
  public:
    static constexpr float kReferenceWidth = 1280.0f;
    static constexpr float kReferenceHeight = 720.0f;

    /// `windowPixels` is the drawable size; a zero or negative side is taken as one pixel.
    explicit UiLayout(Vec2 windowPixels);

    /// Window pixels per reference pixel for rectangles that declare no portrait width: the
    /// plain fit of the reference screen.
    float Scale() const { return scale_; }
    /// Window pixels per reference pixel under a rectangle declaring `portraitWidth` reference
    /// pixels (0 declares none); the plain fit in a window at least as wide as tall.
    float ScaleFor(float portraitWidth) const;
    /// Window pixels per reference pixel for `rect`: that of the nearest rectangle at or above
    /// it that declares a portrait width. Text sizes of `rect` scale by it.
    float ScaleOf(const UiRect& rect) const;
    /// True in a window taller than wide, where rectangles take their portrait shift.
    bool Portrait() const { return window_.y > window_.x; }
    /// The whole window.
    UiBox Screen() const { return {Vec2{0.0f}, window_}; }
    /// The box of `rect` inside the box of its parent, at `scale` window pixels per reference
    /// pixel (`ScaleOf` the rectangle).
    UiBox Place(const UiRect& rect, const UiBox& parent, float scale) const;
    /// The same at `ScaleOf(rect)`.
    UiBox Place(const UiRect& rect, const UiBox& parent) const;
    /// The box of `rect` through the chain of interface rectangles above it, up to the screen.
    UiBox BoxOf(const UiRect& rect) const;

  private:
    Vec2 window_;
    float scale_;
};

}  // namespace wf
