#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"

namespace wf {

class SceneObject;

/// Keeps its object behind and above the player's vehicle (the engine's PlayerVehicle), looking
/// at it. It eases after the car on game time, jumps to each newly spawned vehicle, and never
/// stands behind scenery: when a static collider lies between the car and the wanted spot, the
/// camera comes in to just before it. The renderer looks through the object's placement.
class FollowCamera : public Component {
  public:
    float distance = 8.0f;         ///< metres behind the car, along its level heading
    float height = 3.6f;           ///< metres above the car's origin
    float lookHeight = 1.2f;       ///< metres above the car's origin that the camera aims at
    float sharpness = 5.0f;        ///< 1/s: the share of the gap closed per second grows with it
    float fieldOfView = 60.0f;     ///< vertical, degrees
    float wallMargin = 0.4f;       ///< metres kept between the camera and the scenery it meets
    float nearestDistance = 1.5f;  ///< metres from the aim point the camera never comes inside

    static void Describe(ComponentInfoBuilder<FollowCamera>& d);

  protected:
    void OnLateFrame() override;

  private:
    /// Where the camera would like to stand behind `car`.
    Vec3 WantedSpot(const SceneObject& car);
    /// `spot`, or the last clear point on the way to it from `aim`.
    Vec3 Unblocked(const Vec3& aim, const Vec3& spot) const;

    Ref<SceneObject> followed_;
    Vec3 heading_{0.0f, 0.0f, 1.0f};
};

}  // namespace wf
