#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"

namespace wf {

/// The look input of a SmoothMouseLook on the same object, refreshed each physics step from
/// the on-screen control layer: the look stick's axes, accelerated and put through a dead zone,
/// plus the drag's "Mouse X" and "Mouse Y" (or, with `mobileInput`, the stick axes again, read
/// straight). Its movement and pad-button fields play no part in looking and are left out.
class InputControl : public Component {
  public:
    /// The component created last.
    static Ref<InputControl> instance;

    /// Length of the accelerated stick push (0..1) that does nothing.
    float deadzone = 0.2f;
    /// The look stick after acceleration and dead zone.
    Vec2 lookInput{0.0f};
    /// Look input in axis units per frame, read by SmoothMouseLook: +x turns right, +y up.
    float lookX = 0.0f;
    float lookY = 0.0f;
    std::string lookStringX = "Joystick Look X";
    std::string lookStringY = "Joystick Look Y";
    /// The move stick's axes, which looking does not read.
    std::string moveStringX = "Joystick Move X";
    std::string moveStringY = "Joystick Move Y";
    /// Take the stick axes instead of the drag axes.
    bool mobileInput = false;
    /// Acceleration setting; it cancels out of the acceleration and is kept for the scenes.
    float accelerationInputF = 8.0f;
    float accelerationSpeedSmoothF = 1.0f;
    /// Stick factor in `mobileInput` mode.
    float accelerationValueBASIC = 1.0f;

    static void Describe(ComponentInfoBuilder<InputControl>& d);

  protected:
    void OnCreated() override;
    void OnPhysicsStep() override;

  private:
    std::string CheckDeadzone() const;
    /// The accelerated look stick with the dead zone taken out.
    Vec2 DeadZoned(Vec2 stick, float frameTicks) const;
};

}  // namespace wf
