/*
 * Collects look input into yaw and pitch angles, adds recoil, and eases the object's rotation
 * toward the result. The first run fixes the base rotation and the working sensitivity, which
 * later frames rely on. Each frame Accumulate updates and limits the angles, OnFrame builds the
 * two turns from them, and Ease applies the turns unless the third-person flag is set. Recoil
 * stays apart from the angles until it is folded in, so whoever sets it can also take it back.
 */
#include "cameras/SmoothMouseLook.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "cameras/InputControl.h"
#include "cameras/SmoothFollowPosition.h"
#include "platform/core/Log.h"
#include "platform/input/CursorState.h"
#include "platform/physics/PhysicalBody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameClock.h"

namespace wf {

namespace {

const Vec3 kUp{0.0f, 1.0f, 0.0f};
const Vec3 kLeft{-1.0f, 0.0f, 0.0f};
/// The look snaps for this long after the player moved.
constexpr double kSnapSeconds = 0.1;
/// The rough degrees-per-radian the starting angles are read with.
constexpr float kRoughDegreesPerRadian = 57.0f;

Quat Turn(float degrees, const Vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

/// The signed shortest turn from `from` to `to`, -180..180.
float DeltaAngle(float from, float to) {
    // The remainder keeps the sign of the difference, so negatives are lifted into 0..360 first.
    // From 350 to 10 gives -340, then 20; from 10 to 350 gives 340, then -20.
    float d = std::fmod(to - from, 360.0f);
    if (d < 0.0f) d += 360.0f;
    return d > 180.0f ? d - 360.0f : d;
}

}  // namespace

float SmoothMouseLook::ClampAngle(float angle, float min, float max) {
    // The remainder drops all whole turns at once: 725 becomes 5 and -725 becomes -5.
    return std::clamp(std::fmod(angle, 360.0f), min, max);
}

// Captures the local rotation before the first run, which derives starting angles from it, and
// before any frame overwrites it.
void SmoothMouseLook::OnCreated() {
    myLocalRotation = Owner().placement.localRotation;
    myLocalEuler = ToEulerDegrees(myLocalRotation);
}

void SmoothMouseLook::reAng() {
    Log::Line("myLocalEuler " + std::to_string(myLocalEuler.x) + ", " +
              std::to_string(myLocalEuler.y) + ", " + std::to_string(myLocalEuler.z));
}

Quat SmoothMouseLook::StartingRotation() const {
    if (startingRotationNotZero) {
        const SceneObject* parent = Owner().Parent();
        const Vec3 e = parent ? ToEulerDegrees(parent->placement.Rotation()) : Vec3{0.0f};
        // Roll is dropped so that the base does not tilt the horizon.
        return EulerDegrees({e.x, e.y, 0.0f});
    }
    const auto* follow = Owner().Get<smoothFollowPosition>();
    const SceneObject* target = follow ? follow->target.Get() : nullptr;
    if (!target) {
        Log::Line("SmoothMouseLook on " + Owner().name +
                  ": no smoothFollowPosition with a target beside it; it starts from no yaw");
        return kIdentityRotation;
    }
    // Only the target's yaw is taken; its pitch or roll would tilt the axes the look turns about.
    // It is read once, so later turns of the target do not move the base.
    return EulerDegrees({0.0f, ToEulerDegrees(target->placement.Rotation()).y, 0.0f});
}

void SmoothMouseLook::OnFirstRun() {
    InputComponent = Owner().Get<InputControl>();
    // Keeps physics from turning the body against the look.
    if (auto* body = Owner().Get<PhysicalBody>())
        body->freezeRotationX = body->freezeRotationY = body->freezeRotationZ = true;
    myTransform = &Owner().placement;
    originalRotation = StartingRotation();
    // Frames read only the working copy, so changing `sensitivity` after this point has no effect.
    sensitivityAmt = sensitivity;
    if (startingRotationNotZero)
        rotationX = rotationY = 2.0f * myLocalRotation.x * kRoughDegreesPerRadian;
}

void SmoothMouseLook::Accumulate(float timeScale) {
    const InputControl* input = InputComponent.Get();
    // Without an InputControl the steps are 0 and the look holds its angles.
    const float lookX = input ? input->lookX : 0.0f;
    const float lookY = input ? input->lookY : 0.0f;
    // A push of 1 at sensitivity 4 gives 4 degrees in a frame, or 2 at half time scale.
    const float stepX = lookX * sensitivityAmt * timeScale;
    const float stepY = lookY * sensitivityAmt * timeScale;
    // Aiming holds back only the angle changes; the steps still count in the recoil tests below.
    if (!dzAiming) {
        rotationX += stepX;
        rotationY += invertVerticalLook ? -stepY : stepY;
    }
    // A recoil that would carry the look past its limit is taken into the angle instead.
    if (maximumY - stepY < recoilY) {
        // Moving the offset into the angle leaves their sum unchanged, so the view does not jump
        // before the limits apply.
        rotationY += recoilY;
        recoilY = 0.0f;
    }
    if (maximumX - stepX < recoilX) {
        rotationX += recoilX;
        recoilX = 0.0f;
    }
    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    // The limits shift by the recoil so that angle plus recoil stays within them: with a recoil of
    // 5 the angle may run from -90 to 80, and the sum from -85 to 85.
    rotationY = ClampAngle(rotationY, minimumY - recoilY, maximumY - recoilY);
    inputY = rotationY + recoilY;
}

// At the default speed a 1/60 s frame gives a share of 0.35. At half time scale the game frame
// time halves too, and dividing by the scale brings the share back to 0.35.
void SmoothMouseLook::Ease(float timeScale, float smoothedFrameTime) {
    // Base, then yaw, then pitch: pitch must come last to act about the sideways axis of the yawed
    // view.
    const Quat target = originalRotation * xQuaternion * yQuaternion;
    Placement& placement = *myTransform;
    // With playerMovedTime still 0, the look also snaps while the clock reads 0.1 s or less.
    if (GetScene().Clock().Time() <= playerMovedTime + kSnapSeconds) {
        placement.SetRotation(target);
    } else {
        // Frames longer than about 1/20 s would carry the ease past the look and back.
        const float share =
            std::clamp(smoothSpeed * smoothedFrameTime * 60.0f / timeScale, 0.0f, 1.0f);
        placement.SetRotation(glm::slerp(placement.Rotation(), target, share));
    }
    // Interpolating between two level rotations can pass through a tilted one, so roll is removed
    // after each step.
    const Vec3 e = ToEulerDegrees(placement.Rotation());
    placement.SetRotation(EulerDegrees({e.x, e.y, 0.0f}));
}

void SmoothMouseLook::OnFrame() {
    const GameClock& clock = GetScene().Clock();
    const float timeScale = clock.TimeScale();
    const float smoothedFrameTime = clock.SmoothedGameFrameTime();
    // Besides handling the pause, this keeps a zero time scale from reaching the division in Ease.
    if (timeScale <= 0.0f || smoothedFrameTime <= 0.0f) {
        GetScene().Services().Get<CursorState>().Release();
        return;
    }
    // Must be read before Accumulate, which changes and wraps the yaw.
    const float before = rotationX;
    Accumulate(timeScale);
    xQuaternion = Turn(rotationX + recoilX, kUp);
    yQuaternion = Turn(rotationY + recoilY, kLeft);
    // The shortest turn hides the wrap: going from 358 by 4 leaves 2, and the change is still 4.
    // Recoil counts only once it has been folded in.
    horizontalDelta = DeltaAngle(before, rotationX);
    if (!thirdPerson) Ease(timeScale, smoothedFrameTime);
}

void SmoothMouseLook::Describe(ComponentInfoBuilder<SmoothMouseLook>& d) {
    d.Name("SmoothMouseLook");
    d.Field("sensitivity", &SmoothMouseLook::sensitivity);
    d.Field("minimumY", &SmoothMouseLook::minimumY);
    d.Field("maximumY", &SmoothMouseLook::maximumY);
    d.Field("smoothSpeed", &SmoothMouseLook::smoothSpeed);
    d.Field("invertVerticalLook", &SmoothMouseLook::invertVerticalLook);
    d.Field("startingRotationNotZero", &SmoothMouseLook::startingRotationNotZero);
}

}  // namespace wf
