#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/input/InputState.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/ui/StickGrip.h"
#include "platform/ui/UiLayout.h"

namespace wf {

class UiRect;

/// An on-screen look stick that a scene places: a finger (or the held mouse) that presses on
/// `base` pushes it, and the push (-1..1 each way, +y up the screen) is added to the on-screen
/// control layer's axes `axisX` and `axisY`. It is shown only while the screen settings ask for
/// on-screen controls, drawn at full opacity while held.
class LookStick : public Component {
  public:
    Ref<UiRect> base;
    Ref<UiRect> knob;  ///< a child of base, anchored at its centre
    std::string axisX = "Joystick Look X";
    std::string axisY = "Joystick Look Y";

    /// One frame of input, before the engine's frame and after the layer began its frame (the
    /// window run calls it): shows or hides the stick and adds its push to the axes.
    void Apply(const InputState& input, const UiLayout& layout);
    /// Whether a press at `point` (drawable pixels) lands on the shown stick.
    bool Covers(Vec2 point, const UiLayout& layout) const;

    static void Describe(ComponentInfoBuilder<LookStick>& d);

  private:
    std::string CheckBase() const;

    StickGrip grip_;
};

}  // namespace wf
