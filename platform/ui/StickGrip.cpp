/*
 * Tracks which pointer holds a stick and turns its offset into a push. Pointers gathers the
 * frame's candidates, and Push matches them against the stored id, so it must run each frame for a
 * lifted finger to lose its hold.
 */
#include "platform/ui/StickGrip.h"

#include <algorithm>

#include "platform/ui/UiRect.h"

namespace wf {

namespace {
constexpr std::int64_t kMouse = -1;
}

std::vector<StickGrip::Pointer> StickGrip::Pointers(const InputState& input) {
    std::vector<Pointer> pointers;
    for (const Touch& t : input.touches) {
        if (t.phase != TouchPhase::Ended)
            pointers.push_back({t.id, t.position, t.phase == TouchPhase::Began});
    }
    // While fingers are down the mouse pointer only echoes them.
    if (input.touches.empty() && input.pointerDown)
        pointers.push_back({kMouse, input.pointer, input.pointerPressed});
    return pointers;
}

Vec2 StickGrip::Push(const std::vector<Pointer>& pointers, UiRect& base, UiRect* knob,
                     const UiLayout& layout) {
    const UiBox box = layout.BoxOf(base);
    // The floor of one pixel keeps the divisions below from dividing by zero on an empty base.
    const float radius = std::max(std::min(box.size.x, box.size.y) * 0.5f, 1.0f);
    auto holder = std::find_if(pointers.begin(), pointers.end(),
                               [this](const Pointer& p) { return heldBy_ == p.id; });
    if (holder == pointers.end()) {
        heldBy_.reset();
        holder = std::find_if(pointers.begin(), pointers.end(), [&box](const Pointer& p) {
            // Only a press that begins on the base takes the stick; a finger sliding onto it does
            // not.
            return p.began && box.Contains(p.position);
        });
        if (holder != pointers.end()) heldBy_ = holder->id;
    }
    Vec2 offset{0.0f};
    if (holder != pointers.end()) {
        offset = holder->position - box.Centre();
        // Shortens the offset to the rim but keeps its direction: with radius 80, (60, -80) has
        // length 100 and becomes (48, -64), a push of (0.6, 0.8).
        if (glm::length(offset) > radius) offset *= radius / glm::length(offset);
    }
    if (knob) knob->anchoredPosition = offset / layout.Scale();
    return {offset.x / radius, -offset.y / radius};
}

}  // namespace wf
