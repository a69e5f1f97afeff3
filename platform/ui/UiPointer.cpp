#include "platform/ui/UiPointer.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/FillImage.h"
#include "platform/ui/UiTree.h"

namespace wf {

namespace {

constexpr float kVisible = 0.01f;
// The stick moves the focus once per push: past kStickPush, then back inside kStickRest.
constexpr float kStickPush = 0.6f;
constexpr float kStickRest = 0.3f;

/// A widget that takes presses: a drawn image or a button's own rectangle.
struct HitTarget {
    UiBox box;
    Button* button = nullptr;  ///< the button it belongs to (its own or an ancestor's), if any
    bool ownsButton = false;
};

Button* ButtonAbove(SceneObject& object) {
    for (SceneObject* o = &object; o; o = o->Parent()) {
        if (auto* button = o->Get<Button>()) return button;
    }
    return nullptr;
}

bool Pressable(const Button* button) {
    return button && button->interactable && button->IsShown();
}

std::vector<HitTarget> HitTargets(const Scene& scene, const UiLayout& layout) {
    std::vector<HitTarget> targets;
    UiTree::Visit(scene, layout, [&targets](const UiNode& node) {
        const auto* image = node.object.Get<FillImage>();
        const bool ownsButton = node.object.Get<Button>() != nullptr;
        const bool seen = image && node.opacity * image->color.a > kVisible;
        if (!seen && !(ownsButton && node.opacity > kVisible)) return;
        targets.push_back({node.box, ButtonAbove(node.object), ownsButton});
    });
    return targets;
}

Button* TopButton(const std::vector<HitTarget>& targets, Vec2 point) {
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        if (it->box.Contains(point)) return Pressable(it->button) ? it->button : nullptr;
    }
    return nullptr;
}

/// Pressable buttons that nothing covers, in drawing order. A button still sliding in from
/// off the window is not there yet to be focused.
std::vector<Button*> FocusOrder(const std::vector<HitTarget>& targets, const UiBox& screen) {
    std::vector<Button*> order;
    for (const HitTarget& t : targets) {
        if (!t.ownsButton || !Pressable(t.button) || !screen.Contains(t.box.Centre()) ||
            TopButton(targets, t.box.Centre()) != t.button)
            continue;
        if (std::find(order.begin(), order.end(), t.button) == order.end())
            order.push_back(t.button);
    }
    return order;
}

Button* NearestTo(Vec2 point, const std::vector<HitTarget>& targets,
                  const std::vector<Button*>& order) {
    Button* best = nullptr;
    float bestDistance = 0.0f;
    for (const HitTarget& t : targets) {
        if (!t.ownsButton || std::find(order.begin(), order.end(), t.button) == order.end())
            continue;
        const float d = glm::distance(t.box.Centre(), point);
        if (!best || d < bestDistance) {
            best = t.button;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace

Button* UiPointer::ButtonAt(const Scene& scene, const UiLayout& layout, Vec2 point) {
    return TopButton(HitTargets(scene, layout), point);
}

Button* UiPointer::Focused() const {
    Button* button = focus_.Get();
    return Pressable(button) ? button : nullptr;
}

void UiPointer::Update(Scene& scene, const InputState& input, const UiLayout& layout, bool menus) {
    HandleTouches(scene, input, layout);
    // SDL echoes touches as mouse events; while fingers are down the pointer is their echo.
    if (input.touches.empty()) HandleMouse(scene, input, layout);
    HandleFocus(scene, input, layout, menus);
}

void UiPointer::Begin(std::int64_t id, const Scene& scene, const UiLayout& layout, Vec2 point) {
    pressedOn_[id] = ButtonAt(scene, layout, point);
}

void UiPointer::End(std::int64_t id, Scene& scene, const UiLayout& layout, Vec2 point) {
    auto it = pressedOn_.find(id);
    if (it == pressedOn_.end()) return;
    Button* began = it->second.Get();
    pressedOn_.erase(it);
    if (began && ButtonAt(scene, layout, point) == began) began->Press();
}

void UiPointer::HandleTouches(Scene& scene, const InputState& input, const UiLayout& layout) {
    for (const Touch& touch : input.touches) {
        if (touch.phase == TouchPhase::Began) Begin(touch.id, scene, layout, touch.position);
        if (touch.phase != TouchPhase::Ended) continue;
        // A tap shorter than a frame arrives already ended.
        if (!pressedOn_.contains(touch.id)) Begin(touch.id, scene, layout, touch.position);
        End(touch.id, scene, layout, touch.position);
    }
    std::erase_if(pressedOn_, [&input](const auto& entry) {
        return entry.first != kMouse &&
               std::none_of(input.touches.begin(), input.touches.end(),
                            [&entry](const Touch& t) { return t.id == entry.first; });
    });
}

void UiPointer::HandleMouse(Scene& scene, const InputState& input, const UiLayout& layout) {
    // Both edges in one frame: a click that went down and up, or up and down again.
    if (input.pointerReleased && input.pointerDown) End(kMouse, scene, layout, input.pointer);
    if (input.pointerPressed) Begin(kMouse, scene, layout, input.pointer);
    if (input.pointerReleased && !input.pointerDown) End(kMouse, scene, layout, input.pointer);
}

int UiPointer::FocusStep(const InputState& input, bool menus) {
    int step = input.Pressed(Key::Tab) ? 1 : 0;
    if (!menus) return step;
    if (input.Pressed(Key::Down) || input.Pressed(Key::Right)) step = 1;
    if (input.Pressed(Key::Up) || input.Pressed(Key::Left)) step = -1;
    const Vec2 stick = input.pad.leftStick;
    const float push = std::abs(stick.y) > std::abs(stick.x) ? -stick.y : stick.x;
    if (!stickHeld_ && std::abs(push) > kStickPush) {
        stickHeld_ = true;
        step = push > 0.0f ? 1 : -1;
    } else if (std::abs(push) < kStickRest) {
        stickHeld_ = false;
    }
    return step;
}

void UiPointer::MoveFocus(const std::vector<Button*>& order, int step) {
    if (order.empty()) {
        focus_.Reset();
        return;
    }
    const auto n = static_cast<int>(order.size());
    const auto at = std::find(order.begin(), order.end(), focus_.Get());
    if (at == order.end()) {
        focus_ = step > 0 ? order.front() : order.back();
        return;
    }
    const int index = static_cast<int>(at - order.begin());
    focus_ = order[static_cast<std::size_t>((index + step + n) % n)];
}

void UiPointer::HandleFocus(const Scene& scene, const InputState& input, const UiLayout& layout,
                            bool menus) {
    const bool entering = menus && !inMenus_;
    // Focus that menus gave goes with them, so that it is not left drawn over the match.
    if (!menus && inMenus_) focus_.Reset();
    inMenus_ = menus;
    const int step = FocusStep(input, menus);
    const bool confirm =
        input.Pressed(Key::Enter) || input.pad.pressed[static_cast<std::size_t>(PadButton::A)];
    // In menus a held focus is checked every frame: a page that opens over it, or hides it,
    // hands the focus to the page now on top instead of leaving it where nobody can see it.
    const bool held = menus && focus_;
    if (!entering && step == 0 && !confirm && !held) return;
    const std::vector<HitTarget> targets = HitTargets(scene, layout);
    const std::vector<Button*> order = FocusOrder(targets, layout.Screen());
    const bool focusValid = std::find(order.begin(), order.end(), focus_.Get()) != order.end();
    const Vec2 centre = layout.Screen().Centre();
    if ((entering || held) && !focusValid) {
        focus_ = NearestTo(centre, targets, order);
        return;
    }
    if (step != 0) {
        MoveFocus(order, step);
        return;
    }
    if (confirm && focusValid) focus_->Press();
    if (confirm && !focusValid && menus) focus_ = NearestTo(centre, targets, order);
}

}  // namespace wf
