#pragma once

#include <vector>

#include "platform/input/InputState.h"
#include "platform/input/PointerDrag.h"
#include "platform/scene/Ref.h"
#include "platform/ui/UiLayout.h"

namespace wf {

class Engine;
class LookStick;
class Window;

/// The window run's share of looking, once per frame in the input phase after the interface
/// has had the input: the engine's mouse axes, the on-screen control layer (drags that began
/// off the interface, the pad's right stick, the open scene's look sticks) and the cursor,
/// which is never left locked while menus or a dialog are up.
class LookInputFeed {
  public:
    /// A new scene opened: its look sticks are found afresh.
    void SceneOpened();
    /// `menusUp`: the keys and the pad move through buttons (a menu scene or a dialog).
    void Apply(Engine& engine, const InputState& input, const UiLayout& layout, bool menusUp,
               Window& window);

  private:
    const std::vector<Ref<LookStick>>& Sticks(Engine& engine);

    PointerDrag drag_;
    std::vector<Ref<LookStick>> sticks_;
    bool sticksSought_ = false;
};

}  // namespace wf
