#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"

namespace wf {

/// One wheel of a car's model, on a child object of the car: each late frame it rolls with the
/// car's speed, steers with its wheel on the road and rides its spring (WheelPoser), by setting
/// its object's local placement. The object's placement in the template is where the wheel
/// hangs with its spring fully out. Drawing only: the physics never reads it.
class WheelNode : public Component {
  public:
    /// 0..3: front left, front right, rear left, rear right, as DrivableCar counts them.
    int wheel = 0;

    /// Radians rolled so far, 0..2 pi.
    float Roll() const { return roll_; }

    static void Describe(ComponentInfoBuilder<WheelNode>& d);

  protected:
    void OnCreated() override;
    void OnLateFrame() override;

  private:
    std::string CheckWheel() const;

    Vec3 rest_{0.0f};
    float roll_ = 0.0f;
};

}  // namespace wf
