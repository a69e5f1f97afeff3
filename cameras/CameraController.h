#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"

namespace wf {

class Scene;
class SceneObject;

/// Turns the camera it sits on into a free-flying one: at creation it puts the camera under a
/// new "CameraChild" (pitch) below a new top-level "CameraMount" (yaw and position); each frame
/// W/S/A/D/Q/E fly it and the mouse turns it while the right button is held. Reads the window's
/// InputState from the scene's services and does nothing where there is none (headless runs).
class CameraController : public Component {
  public:
    /// World units per 1/60 s of game time.
    float speed = 10.0f;
    /// Degrees of turn per pixel of mouse movement, per 1/60 s of game time.
    float mouseMoveSpeed = 1.0f;
    /// Speed factor while either Shift key is held.
    float shiftMulti = 3.0f;
    /// Speed factor while either Control key (and no Shift key) is held.
    float controlMulti = 0.5f;

    /// A new camera object "FreeFlyCamera" at this world pose, carried by a new controller (the
    /// window's F1 tool, FreeFlyToggle).
    static CameraController& Start(Scene& scene, const Vec3& position, const Quat& rotation);
    /// Removes the carriers and the camera at the end of the frame.
    void Stop();

    SceneObject* Mount() const { return cameraMountGO.Get(); }
    SceneObject* Child() const { return cameraChildGO.Get(); }

    static void Describe(ComponentInfoBuilder<CameraController>& d);

  protected:
    void OnCreated() override;
    void OnFrame() override;

  private:
    /// This frame's movement in the camera's own axes, before the frame's duration.
    Vec3 HeldMove() const;

    Ref<SceneObject> cameraMountGO;
    Ref<SceneObject> cameraChildGO;
};

}  // namespace wf
