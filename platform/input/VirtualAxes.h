#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/input/InputState.h"

namespace wf {

/// The on-screen control layer's named axes, one of the engine's services. Each frame the
/// window run starts them afresh: the pad's right stick on the look stick's axes, and drags
/// across the screen (off the interface) on "Mouse X" and "Mouse Y" at the engine's pointer
/// scale; then the scene's look sticks add their push. A name nobody wrote reads 0.
class VirtualAxes {
  public:
    static constexpr std::string_view kLookX = "Joystick Look X";
    static constexpr std::string_view kLookY = "Joystick Look Y";
    static constexpr std::string_view kMouseX = "Mouse X";
    static constexpr std::string_view kMouseY = "Mouse Y";

    /// Every axis back to 0, then the pad's right stick (-1..1 each way, +y pushed away) and
    /// `dragPixels`, this frame's drag in drawable pixels with +y up.
    void BeginFrame(const InputState& input, Vec2 dragPixels);
    /// Adds `value` to the named axis until the next BeginFrame (stick widgets, tests).
    void Add(std::string_view name, float value);
    float Get(std::string_view name) const;

  private:
    std::map<std::string, float, std::less<>> values_;
};

}  // namespace wf
