/*
 * Turns pointer movement into a yaw and a pitch angle that persist between frames, and rebuilds
 * the object's local rotation from them. The first run stores the starting rotation, and each
 * frame applies the limited angles to that stored value, so rounding errors do not build up in the
 * rotation. Other changes to the local rotation are overwritten on the next frame.
 */
#include "cameras/MouseLooks.h"

#include <algorithm>
#include <string>

#include "platform/input/InputAxes.h"
#include "platform/physics/PhysicalBody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace wf {

namespace {
const Vec3 kUp{0.0f, 1.0f, 0.0f};
const Vec3 kLeft{-1.0f, 0.0f, 0.0f};

Quat Turn(float degrees, const Vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}
}  // namespace

float MouseLooks::ClampAngle(float angle, float min, float max) {
    // One correction at most: 365 becomes 5, the same direction, but 800 becomes 440 and is then
    // cut to the upper limit.
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return std::clamp(angle, min, max);
}

void MouseLooks::OnFirstRun() {
    // Physics must not turn the body as well, or it would compete with the rotation written here.
    if (auto* body = Owner().Get<PhysicalBody>())
        body->freezeRotationX = body->freezeRotationY = body->freezeRotationZ = true;
    originalRotation = Owner().placement.localRotation;
}

void MouseLooks::OnFrame() {
    const InputAxes& pointer = GetScene().Services().Get<InputAxes>();
    Quat turn = kIdentityRotation;
    if (axes != MouseY) {
        rotationX += pointer.Smoothed(InputAxes::kMouseX) * sensitivityX;
        rotationX = ClampAngle(rotationX, minimumX, maximumX);
        turn = Turn(rotationX, kUp);
    }
    if (axes != MouseX) {
        rotationY += pointer.Smoothed(InputAxes::kMouseY) * sensitivityY;
        rotationY = ClampAngle(rotationY, minimumY, maximumY);
        // Yaw stands on the left, so pitch acts about the already yawed sideways axis and the two
        // add no roll of their own.
        turn = turn * Turn(rotationY, kLeft);
    }
    Owner().placement.localRotation = originalRotation * turn;
}

std::string MouseLooks::CheckAxes() const {
    // A value outside 0..2 would pass both tests in OnFrame and drive both angles.
    if (axes >= MouseXAndY && axes <= MouseY) return "";
    return "axes is " + std::to_string(static_cast<int>(axes)) +
           "; it must be 0 (MouseXAndY), 1 (MouseX) or 2 (MouseY)";
}

void MouseLooks::Describe(ComponentInfoBuilder<MouseLooks>& d) {
    d.Name("MouseLooks");
    d.Field("axes", &MouseLooks::axes);
    d.Field("sensitivityX", &MouseLooks::sensitivityX);
    d.Field("sensitivityY", &MouseLooks::sensitivityY);
    d.Field("minimumX", &MouseLooks::minimumX);
    d.Field("maximumX", &MouseLooks::maximumX);
    d.Field("minimumY", &MouseLooks::minimumY);
    d.Field("maximumY", &MouseLooks::maximumY);
    d.Validate(&MouseLooks::CheckAxes);
}

}  // namespace wf
