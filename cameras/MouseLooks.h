#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"

namespace wf {

/// The plain look: turns its object's local rotation straight by the engine's smoothed pointer
/// axes "Mouse X" (yaw about the up axis) and "Mouse Y" (pitch about the left axis), every
/// frame and also while paused, with no easing. Angles are in degrees.
class MouseLooks : public Component {
  public:
    enum RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

    /// Which angles the pointer drives.
    RotationAxes axes = MouseXAndY;
    /// Degrees per unit of "Mouse X" and of "Mouse Y".
    float sensitivityX = 15.0f;
    float sensitivityY = 15.0f;
    /// Yaw and pitch limits.
    float minimumX = -360.0f;
    float maximumX = 360.0f;
    float minimumY = -60.0f;
    float maximumY = 60.0f;

    /// `angle` brought once toward -360..360 (by 360 at most), then limited to min..max.
    static float ClampAngle(float angle, float min, float max);

    static void Describe(ComponentInfoBuilder<MouseLooks>& d);

  protected:
    void OnFirstRun() override;
    void OnFrame() override;

  private:
    std::string CheckAxes() const;

    float rotationX = 0.0f;
    float rotationY = 0.0f;
    Quat originalRotation = kIdentityRotation;
};

}  // namespace wf
