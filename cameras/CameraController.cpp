/*
 * Flies a camera through a chain of three objects: a mount with position and yaw, a child with
 * pitch, and the camera itself beneath them. OnCreated builds the chain from the camera's current
 * pose. Each frame OnFrame turns the mount and the child, then moves the mount along the view,
 * leaving the camera's own placement alone. Stop destroys the mount, and the rest of the chain
 * goes with it.
 */
#include "cameras/CameraController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/input/InputState.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameClock.h"

namespace wf {

namespace {

// Turns seconds into steps of 1/60 s, so speed does not depend on frame rate: a 1/30 s frame is 2
// steps, and speed 10 moves 20 units.
constexpr float kStepsPerSecond = 60.0f;
const Vec3 kUp{0.0f, 1.0f, 0.0f};
const Vec3 kRight{1.0f, 0.0f, 0.0f};

// Only the first held key of this list moves the camera.
const std::array<std::pair<Key, Vec3>, 6> kMoveKeys{{{Key::W, {0, 0, 1}},
                                                     {Key::S, {0, 0, -1}},
                                                     {Key::A, {-1, 0, 0}},
                                                     {Key::D, {1, 0, 0}},
                                                     {Key::Q, {0, -1, 0}},
                                                     {Key::E, {0, 1, 0}}}};

}  // namespace

CameraController& CameraController::Start(Scene& scene, const Vec3& position,
                                          const Quat& rotation) {
    SceneObject& camera = scene.CreateObject("FreeFlyCamera");
    // The pose is set before the controller is added because OnCreated reads it to place the
    // mount.
    camera.placement.SetPose(position, rotation);
    return *camera.Add<CameraController>();
}

void CameraController::Stop() {
    if (SceneObject* mount = Mount()) GetScene().Destroy(*mount);
}

void CameraController::OnCreated() {
    Scene& scene = GetScene();
    SceneObject& mount = scene.CreateObject("CameraMount");
    SceneObject& child = scene.CreateObject("CameraChild", &mount);
    cameraMountGO = &mount;
    cameraChildGO = &child;
    // The view's yaw goes to the mount and its pitch to the child, so that turning about the
    // mount's vertical axis never rolls the picture; the camera looks where it looked before.
    const Placement& t = Owner().placement;
    const Vec3 forward = t.Rotation() * Vec3{0.0f, 0.0f, 1.0f};
    const float yaw = std::atan2(forward.x, forward.z);
    // Rounding can push forward.y slightly past 1, where asin gives NaN, hence the clamp. The
    // minus is there because a positive turn about +X tips the view down.
    const float pitch = std::asin(std::clamp(-forward.y, -1.0f, 1.0f));
    mount.placement.SetPose(t.Position(), glm::angleAxis(yaw, kUp));
    child.placement.localRotation = glm::angleAxis(pitch, kRight);
    Owner().SetParent(&child, true);
}

Vec3 CameraController::HeldMove() const {
    const InputState* input = GetScene().Services().Find<InputState>();
    if (!input) return Vec3{0.0f};
    Vec3 m{0.0f};
    for (const auto& [key, direction] : kMoveKeys) {
        if (input->Down(key)) {
            m = direction * speed;
            break;
        }
    }
    // Shift is tested first, so with both modifiers held the defaults give 10 * 3 = 30, not 5.
    if (input->ShiftDown()) return m * shiftMulti;
    if (input->ControlDown()) return m * controlMulti;
    return m;
}

void CameraController::OnFrame() {
    SceneObject* mount = Mount();
    SceneObject* child = Child();
    const InputState* input = GetScene().Services().Find<InputState>();
    if (!mount || !child || !input) return;
    // Scaled game time: a paused game neither turns nor moves the camera.
    const float steps = GetScene().Clock().FrameTime() * kStepsPerSecond;
    if (input->pointerRightDown) {
        const Vec2 d = input->pointerMotion * mouseMoveSpeed * steps;
        mount->placement.localRotation *= glm::angleAxis(glm::radians(d.x), kUp);
        child->placement.localRotation *= glm::angleAxis(glm::radians(-d.y), kRight);
    }
    const Vec3 m = HeldMove() * steps;
    // The child's world rotation includes the mount's yaw, so W follows the view up and down as
    // well. Turning comes first, so the move already uses this frame's heading.
    mount->placement.SetPosition(mount->placement.Position() + child->placement.Rotation() * m);
}

void CameraController::Describe(ComponentInfoBuilder<CameraController>& d) {
    d.Name("CameraController");
    d.Field("speed", &CameraController::speed);
    d.Field("mouseMoveSpeed", &CameraController::mouseMoveSpeed);
    d.Field("shiftMulti", &CameraController::shiftMulti);
    d.Field("controlMulti", &CameraController::controlMulti);
}

}  // namespace wf
