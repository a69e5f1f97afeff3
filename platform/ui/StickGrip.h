#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/InputState.h"
#include "platform/ui/UiLayout.h"

namespace wf {

class UiRect;

/// The hold of one on-screen stick: the finger (or the mouse) that pressed inside its base
/// keeps it until it lets go, and its offset from the base's centre is the push.
class StickGrip {
  public:
    /// A finger, or the mouse while its button is held (id -1).
    struct Pointer {
        std::int64_t id = 0;
        Vec2 position{0.0f};
        bool began = false;
    };

    /// The fingers down this frame, or the held mouse when no finger is down.
    static std::vector<Pointer> Pointers(const InputState& input);

    /// The push on `base`, -1..1 each way with +y up the screen (0 while nothing holds it);
    /// moves `knob`, a child anchored at the base's centre, with it.
    Vec2 Push(const std::vector<Pointer>& pointers, UiRect& base, UiRect* knob,
              const UiLayout& layout);
    bool Held() const { return heldBy_.has_value(); }
    void Release() { heldBy_.reset(); }

  private:
    std::optional<std::int64_t> heldBy_;
};

}  // namespace wf
