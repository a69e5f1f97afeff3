/*
 * Turns one frame of touches or mouse state into a drag distance. Update picks one source per
 * frame: FingerMotion while the touch list has entries, otherwise MouseMotion, and switching
 * source drops the other's drag.
 */
#include "platform/input/PointerDrag.h"

#include <algorithm>

namespace wf {

Vec2 PointerDrag::Update(const InputState& input, const Taken& taken) {
    // While fingers are down the mouse only echoes them.
    if (!input.touches.empty()) {
        // A mouse drag cut short by a finger resumes only after a new press.
        mouseDrags_ = false;
        return FingerMotion(input, taken);
    }
    fingers_.clear();
    return MouseMotion(input, taken);
}

Vec2 PointerDrag::MouseMotion(const InputState& input, const Taken& taken) {
    // Decided once, at the press: a drag begun on the interface stays ignored even after sliding
    // off it.
    if (input.pointerPressed) mouseDrags_ = !taken(input.pointer);
    // The movement of the frame the button came up in still counts.
    const bool counted = mouseDrags_ || input.pointerRightDown;
    if (!input.pointerDown) mouseDrags_ = false;
    return counted ? input.pointerMotion : Vec2{0.0f};
}

Vec2 PointerDrag::FingerMotion(const InputState& input, const Taken& taken) {
    Vec2 motion{0.0f};
    for (const Touch& touch : input.touches) {
        if (touch.phase == TouchPhase::Began) {
            if (!taken(touch.position)) fingers_[touch.id] = touch.position;
            continue;
        }
        const auto it = fingers_.find(touch.id);
        if (it == fingers_.end()) continue;
        const Vec2 moved = touch.position - it->second;
        motion += Vec2{moved.x, -moved.y};  // the screen's y grows downwards
        it->second = touch.position;
    }
    // Runs after the sum, so a lifted finger's last movement still counts.
    std::erase_if(fingers_, [&input](const auto& entry) {
        return std::none_of(input.touches.begin(), input.touches.end(), [&entry](const Touch& t) {
            return t.id == entry.first && t.phase != TouchPhase::Ended;
        });
    });
    return motion;
}

}  // namespace wf
