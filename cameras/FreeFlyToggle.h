#pragma once

#include "platform/core/Math.h"
#include "platform/input/InputState.h"
#include "platform/scene/Ref.h"

namespace wf {

class CameraController;
class Scene;
class SceneObject;

/// F1's free-fly camera for every scene of the window. It is a developer tool of the window, not
/// of the scenes, so it sits where every scene's input passes: the window's input phase hands
/// each frame's input through Route. The camera is an object of its own, made where the view
/// stands and removed again; the scene's camera is never touched, so turning the tool off hands
/// the view back exactly as it was.
class FreeFlyToggle {
  public:
    /// Turns the camera on or off when F1 went down this frame, starting from the view last
    /// drawn (`eyePosition`, `eyeRotation`). Answers what the game's interface and the player's
    /// car are given: `input` itself, or nothing held or pressed while the camera flies.
    const InputState& Route(Scene& scene, const InputState& input, const Vec3& eyePosition,
                            const Quat& eyeRotation);
    /// The camera object to draw from while the tool is on (nullptr when off). It goes with its
    /// scene: a scene change turns the tool off.
    const SceneObject* Eye() const;

  private:
    Ref<CameraController> flying_;
    InputState heldBack_;
};

}  // namespace wf
