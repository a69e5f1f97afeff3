/*
 * Starts and stops the free-flying camera on F1 and picks the input handed onward.
 */
#include "cameras/FreeFlyToggle.h"

#include "cameras/CameraController.h"
#include "platform/scene/SceneObject.h"

namespace wf {

const InputState& FreeFlyToggle::Route(Scene& scene, const InputState& input,
                                       const Vec3& eyePosition, const Quat& eyeRotation) {
    if (input.Pressed(Key::F1)) {
        if (CameraController* camera = flying_.Get()) {
            camera->Stop();
            // Stop removes the camera only at the frame's end; without the reset, this frame's
            // input would still be held back.
            flying_.Reset();
        } else {
            flying_ = &CameraController::Start(scene, eyePosition, eyeRotation);
        }
    }
    return flying_ ? heldBack_ : input;
}

const SceneObject* FreeFlyToggle::Eye() const {
    const CameraController* camera = flying_.Get();
    return camera ? &camera->Owner() : nullptr;
}

}  // namespace wf
