#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"

namespace wf {

/// Turns its object about the world's vertical axis at 100 degrees per second of game time,
/// keeping its tilt and roll (showroom cars, pick-ups).
class Rotate : public Component {
  public:
    static constexpr float kDegreesPerSecond = 100.0f;

    static void Describe(ComponentInfoBuilder<Rotate>& d);

  protected:
    void OnFirstRun() override;
    void OnFrame() override;

  private:
    /// The object's world rotation as Euler angles in degrees, kept here so that the turn
    /// accumulates in the yaw alone.
    Vec3 angle{0.0f};
};

}  // namespace wf
