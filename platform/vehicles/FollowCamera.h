#pragma once

#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/vehicles/ScreenCover.h"

namespace wf {

class CarBox;
class SceneObject;

/// Keeps its object behind and above the player's vehicle (the engine's PlayerVehicle), looking
/// at it. It eases after the car on game time, jumps to each newly spawned vehicle, and never
/// stands behind scenery: when a static collider lies between the car and the wanted spot, the
/// camera comes in to just before it, and when that would bring it too close it rises over the
/// car's roof and looks down instead. Its eye never enters a car's box (CarBox); a rival between
/// it and the player's car is faded for the renderer (OpacityOf). It shakes after CameraShake's
/// hits. The renderer looks through the object's placement.
class FollowCamera : public Component {
  public:
    /// Metres around a car's box that the eye counts as inside it: the near plane's reach.
    static constexpr float kNearPlaneMargin = 0.2f;

    float distance = 8.0f;      ///< metres behind the car, along its level heading
    float height = 3.6f;        ///< metres above the car's origin
    float lookHeight = 1.2f;    ///< metres above the car's origin that the camera aims at
    float sharpness = 5.0f;     ///< 1/s: the share of the gap closed per second grows with it
    float fieldOfView = 60.0f;  ///< vertical, degrees
    float wallMargin = 0.4f;    ///< metres kept between the camera and the scenery it meets
    /// Metres from the aim point that a camera brought in by scenery must keep; closer, it rises.
    float clearDistance = 5.0f;
    /// Metres from the aim point that the easing camera keeps, so that when the car turns about
    /// it swings round it rather than over its roof.
    float swingDistance = 5.5f;
    float liftedPitch = 72.0f;     ///< degrees above level from the aim point, fully risen
    float liftedDistance = 6.5f;   ///< metres from the aim point, fully risen
    float riseSharpness = 8.0f;    ///< 1/s, easing up towards the rise the scenery asks for
    float settleSharpness = 2.0f;  ///< 1/s, easing back down once the way is clear
    float carMargin = 0.35f;       ///< metres kept from every car's box; at least kNearPlaneMargin
    float fadedOpacity = 0.3f;     ///< 0..1, a rival in the way
    float fadeSpeed = 8.0f;        ///< opacity per second, in and out
    float shakeMetres = 0.25f;     ///< how far a full-strength hit throws the lens
    float shakeDegrees = 2.0f;     ///< how far a full-strength hit rolls it

    /// 0..1 at which the renderer draws `car`'s meshes; 1 for anything not faded.
    float OpacityOf(const SceneObject& car) const;
    /// True once a car is faded far enough that it no longer hides what lies behind it.
    bool SeeThrough(const SceneObject& car) const;
    /// 0 at the normal place, 1 fully risen over the car.
    float Lift() const { return lift_; }

    static void Describe(ComponentInfoBuilder<FollowCamera>& d);

  protected:
    void OnLateFrame() override;

  private:
    struct Fade {
        Ref<SceneObject> car;
        float opacity = 1.0f;
    };

    /// Keeps the level heading of `car`, or the last one while it has none.
    void TrackHeading(const SceneObject& car);
    /// Where the camera would like to stand at `lift`, from the aim point.
    Vec3 Spot(const Vec3& aim, float lift) const;
    /// Metres along `direction` (unit) from `from` to the first scenery within `length`, cars
    /// and other bodies stepped through.
    std::optional<float> SceneryAlong(const Vec3& from, const Vec3& direction, float length) const;
    /// True when scenery stands between the two points.
    bool Blocked(const Vec3& from, const Vec3& to) const;
    /// `spot`, or the last clear point on the way to it from `aim`.
    Vec3 Unblocked(const Vec3& aim, const Vec3& spot) const;
    /// The least rise at which the scenery leaves the camera clear of every car and far enough.
    float NeededLift(const Vec3& aim, const std::vector<CarBox>& cars) const;
    /// True when `eye` stands over scenery higher than the car, beyond a wall or on a pillar.
    bool OverScenery(const Vec3& aim, const Vec3& eye) const;
    bool Clear(const Vec3& aim, const Vec3& eye, const std::vector<CarBox>& cars) const;
    /// `eye`, no nearer the aim point than swingDistance.
    Vec3 Swung(const Vec3& aim, const Vec3& eye) const;
    /// `eye`, moved up and out of any car box it stands in.
    Vec3 OutOfCars(Vec3 eye, const std::vector<CarBox>& cars) const;
    /// Rises at once, a step at a time, while the player's own car would fill too much of the
    /// screen (a car coming fast at a camera the scenery holds in).
    void KeepInView(const Vec3& aim, const std::vector<CarBox>& cars, const SceneObject& player);
    ScreenCover::Lens LensAt(const Vec3& eye, const Vec3& aim) const;
    /// Moves each rival's opacity by at most `step` towards what it should be from `eye`.
    void UpdateFades(const Vec3& eye, const Vec3& aim, const std::vector<CarBox>& cars,
                     const SceneObject& player, float step);
    Quat LookFrom(const Vec3& eye, const Vec3& aim) const;
    /// The rest pose thrown by the running shake.
    void Place(const Vec3& eye, const Quat& rotation, float dt);

    Ref<SceneObject> followed_;
    Vec3 heading_{0.0f, 0.0f, 1.0f};
    Vec3 rest_{0.0f};
    float lift_ = 0.0f;
    std::vector<Fade> fades_;
};

}  // namespace wf
