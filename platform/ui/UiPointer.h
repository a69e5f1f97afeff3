#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/InputState.h"
#include "platform/scene/Ref.h"
#include "platform/ui/UiLayout.h"

namespace wf {

class Button;
class Scene;

/// Presses interface buttons for the mouse, touches, keys and pads. A tap or click presses the
/// button it began on when it is released still on that button. The topmost drawn widget under
/// the point takes it, so a dialog's backdrop keeps the buttons beneath it from being pressed;
/// widgets too faint to see (opacity 1 % or less) take nothing.
/// Keyboard and pad: Tab moves the focus to the next pressable button, and in menus the arrow
/// keys and the pad's left stick move it too; Enter or the pad's A presses the focused button.
class UiPointer {
  public:
    /// Handles one frame of input; call it before the engine's frame. `menus` is true when the
    /// arrows and the stick do not drive (a dialog holds the game): entering menus focuses the
    /// pressable button nearest the centre of the window, leaving them drops the focus.
    void Update(Scene& scene, const InputState& input, const UiLayout& layout, bool menus);

    /// The focused button, or nullptr.
    Button* Focused() const;

    /// The button a press at `point` (window pixels) would press, or nullptr.
    static Button* ButtonAt(const Scene& scene, const UiLayout& layout, Vec2 point);

  private:
    /// Touch ids are the device's; the mouse uses this one.
    static constexpr std::int64_t kMouse = -1;

    void Begin(std::int64_t id, const Scene& scene, const UiLayout& layout, Vec2 point);
    void End(std::int64_t id, Scene& scene, const UiLayout& layout, Vec2 point);
    void HandleTouches(Scene& scene, const InputState& input, const UiLayout& layout);
    void HandleMouse(Scene& scene, const InputState& input, const UiLayout& layout);
    void HandleFocus(const Scene& scene, const InputState& input, const UiLayout& layout,
                     bool menus);
    /// -1, 0 or +1 from Tab, the arrows and the stick.
    int FocusStep(const InputState& input, bool menus);
    void MoveFocus(const std::vector<Button*>& order, int step);

    std::map<std::int64_t, Ref<Button>> pressedOn_;
    Ref<Button> focus_;
    bool inMenus_ = false;
    bool stickHeld_ = false;
};

}  // namespace wf
