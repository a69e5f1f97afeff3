/*
 * Converts anchored rectangles in reference pixels to window boxes. The constructor fixes the
 * plain scale, portrait widths may enlarge it for a subtree, and BoxOf places each ancestor before
 * its child.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <vector>

#include "platform/scene/SceneObject.h"
#include "platform/ui/UiRect.h"

namespace wf {

UiLayout::UiLayout(Vec2 windowPixels)
    : window_(std::max(windowPixels.x, 1.0f), std::max(windowPixels.y, 1.0f)),
      scale_(std::min(window_.x / kReferenceWidth, window_.y / kReferenceHeight)) {}

float UiLayout::ScaleFor(float portraitWidth) const {
    if (!Portrait() || portraitWidth <= 0.0f) return scale_;
    const float longSideFit = window_.y / kReferenceWidth;
    // In a 720 x 1280 window the plain scale is 0.5625; a portrait width of 720 gives 1, and 600
    // would give 1.2 but is capped at 1280 / 1280 = 1.
    return std::max(scale_, std::min(window_.x / portraitWidth, longSideFit));
}

float UiLayout::ScaleOf(const UiRect& rect) const {
    if (rect.portraitWidth > 0.0f) return ScaleFor(rect.portraitWidth);
    for (const SceneObject* o = rect.Owner().Parent(); o; o = o->Parent()) {
        const auto* above = o->Get<UiRect>();
        if (above && above->portraitWidth > 0.0f) return ScaleFor(above->portraitWidth);
    }
    return scale_;
}

UiBox UiLayout::Place(const UiRect& rect, const UiBox& parent, float scale) const {
    const Vec2 offset = rect.anchoredPosition + (Portrait() ? rect.portraitShift : Vec2{0.0f});
    const Vec2 anchorLow = parent.min + rect.anchorMin * parent.size;
    const Vec2 anchorHigh = parent.min + rect.anchorMax * parent.size;
    // Size adds to the anchor span, so with coinciding anchors it is the whole size, and with
    // stretched ones a negative size insets the box.
    const Vec2 size = anchorHigh - anchorLow + rect.size * scale;
    const Vec2 pivotPoint = anchorLow + (anchorHigh - anchorLow) * rect.pivot + offset * scale;
    return {pivotPoint - size * rect.pivot, size};
}

UiBox UiLayout::Place(const UiRect& rect, const UiBox& parent) const {
    return Place(rect, parent, ScaleOf(rect));
}

UiBox UiLayout::BoxOf(const UiRect& rect) const {
    std::vector<const UiRect*> chain{&rect};
    for (const SceneObject* o = rect.Owner().Parent(); o; o = o->Parent()) {
        if (const auto* above = o->Get<UiRect>()) chain.push_back(above);
    }
    UiBox box = Screen();
    float scale = scale_;
    // The chain runs from child to root, so it is walked backwards; carrying the scale down gives
    // the same result as ScaleOf without climbing again for each rectangle.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if ((*it)->portraitWidth > 0.0f) scale = ScaleFor((*it)->portraitWidth);
        box = Place(**it, box, scale);
    }
    return box;
}

}  // namespace wf
