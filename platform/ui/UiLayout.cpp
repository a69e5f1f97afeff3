#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <vector>

#include "platform/scene/SceneObject.h"
#include "platform/ui/UiRect.h"

namespace wf {

UiLayout::UiLayout(Vec2 windowPixels)
    : window_(std::max(windowPixels.x, 1.0f), std::max(windowPixels.y, 1.0f)),
      scale_(std::min(window_.x / kReferenceWidth, window_.y / kReferenceHeight)) {}

UiBox UiLayout::Place(const UiRect& rect, const UiBox& parent) const {
    const Vec2 anchorLow = parent.min + rect.anchorMin * parent.size;
    const Vec2 anchorHigh = parent.min + rect.anchorMax * parent.size;
    const Vec2 size = anchorHigh - anchorLow + rect.size * scale_;
    const Vec2 pivotPoint =
        anchorLow + (anchorHigh - anchorLow) * rect.pivot + rect.anchoredPosition * scale_;
    return {pivotPoint - size * rect.pivot, size};
}

UiBox UiLayout::BoxOf(const UiRect& rect) const {
    std::vector<const UiRect*> chain{&rect};
    for (const SceneObject* o = rect.Owner().Parent(); o; o = o->Parent()) {
        if (const auto* above = o->Get<UiRect>()) chain.push_back(above);
    }
    UiBox box = Screen();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) box = Place(**it, box);
    return box;
}

}  // namespace wf
