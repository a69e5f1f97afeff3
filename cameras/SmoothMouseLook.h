#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"

namespace wf {

class InputControl;
class Placement;
class SceneObject;

/// The smoothed look: turns its object (normally a camera, or the rig a camera hangs from) by
/// the InputControl on the same object, yaw about the world's vertical and pitch about the
/// sideways axis, easing toward the look each frame at a rate the frame rate and the time scale
/// do not change. It never rolls, and gives the cursor back while the game is paused.
/// Unless `startingRotationNotZero`, it starts from the yaw of the target of the
/// smoothFollowPosition on the same object. Angles are in degrees.
class SmoothMouseLook : public Component {
  public:
    /// Where the look input comes from; taken when it first runs.
    Ref<InputControl> InputComponent;
    /// Degrees per unit of look input.
    float sensitivity = 4.0f;
    /// Working sensitivity, copied from `sensitivity` when it first runs.
    float sensitivityAmt = 4.0f;
    /// Pitch limits.
    float minimumY = -85.0f;
    float maximumY = 85.0f;
    /// Accumulated yaw and pitch.
    float rotationX = 0.0f;
    float rotationY = 0.0f;
    /// This frame's yaw and pitch turns.
    Quat xQuaternion = kIdentityRotation;
    Quat yQuaternion = kIdentityRotation;
    /// Pitch with the recoil offset; written only.
    float inputY = 0.0f;
    /// Yaw change of this frame, -180..180.
    float horizontalDelta = 0.0f;
    /// Share of the way to the look eased in one frame of 1/60 s.
    float smoothSpeed = 0.35f;
    /// Game second of the player's last move: for 0.1 s after it the look snaps.
    float playerMovedTime = 0.0f;
    /// The rotation the look angles turn from.
    Quat originalRotation = kIdentityRotation;
    /// The placement that is turned.
    Placement* myTransform = nullptr;
    /// Recoil offsets, folded into the angles when the look reaches its limit.
    float recoilX = 0.0f;
    float recoilY = 0.0f;
    /// While set, look input is ignored.
    bool dzAiming = false;
    bool invertVerticalLook = false;
    /// While set, the angles are worked out but the object is not turned.
    bool thirdPerson = false;
    bool tpIdleCamRotate = false;
    /// Start from the parent's pitch and yaw and the object's own local rotation.
    bool startingRotationNotZero = false;

    /// Writes the local Euler angles captured when it was created as a log line.
    void reAng();

    /// `angle` wrapped into -360..360 (keeping its sign), then limited to min..max.
    static float ClampAngle(float angle, float min, float max);

    static void Describe(ComponentInfoBuilder<SmoothMouseLook>& d);

  protected:
    void OnCreated() override;
    void OnFirstRun() override;
    void OnFrame() override;

  private:
    Quat StartingRotation() const;
    void Accumulate(float timeScale);
    void Ease(float timeScale, float smoothedFrameTime);

    Ref<SceneObject> playerObj;
    float minimumX = -360.0f;
    float maximumX = 360.0f;
    Vec3 myLocalEuler{0.0f};
    Quat myLocalRotation = kIdentityRotation;
};

}  // namespace wf
