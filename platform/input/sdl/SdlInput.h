#pragma once

#include <memory>

#include "platform/core/Math.h"
#include "platform/input/InputState.h"

namespace wf {

/// What the events asked of the window itself rather than of the game.
struct WindowRequests {
    bool close = false;
    /// F11 or Alt+Enter.
    bool toggleFullscreen = false;
};

/// Turns SDL's event queue into InputState. Owned by Window, which has SDL running; opens the
/// first game pad as it appears and the first accelerometer at construction.
class SdlInput {
  public:
    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// Drains every pending event into state (after state.BeginFrame()). pointScale turns
    /// window points into drawable pixels; drawableSize places touches, which SDL gives 0..1.
    WindowRequests Drain(InputState& state, Vec2 pointScale, Vec2 drawableSize);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace wf
