#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "platform/core/Math.h"
#include "platform/input/InputState.h"

namespace wf {

/// Drags across the screen that began off the interface: the mouse with its left button held
/// from a press the interface did not take, the mouse with its right button held anywhere, and
/// each finger that touched down where the interface takes no press. A press on a button is
/// never a drag, so a click still presses it.
class PointerDrag {
  public:
    /// Whether a press at this point (drawable pixels, top-left origin) belongs to the interface.
    using Taken = std::function<bool(Vec2)>;

    /// Follows one frame of input; answers how far the drags moved in it, in drawable pixels,
    /// +x right and +y up (the fingers' movements added together).
    Vec2 Update(const InputState& input, const Taken& taken);

  private:
    Vec2 MouseMotion(const InputState& input, const Taken& taken);
    Vec2 FingerMotion(const InputState& input, const Taken& taken);

    bool mouseDrags_ = false;
    /// Where each dragging finger was last seen.
    std::map<std::int64_t, Vec2> fingers_;
};

}  // namespace wf
