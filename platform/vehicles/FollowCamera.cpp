#include "platform/vehicles/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/PhysicsScene.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameClock.h"
#include "platform/vehicles/PlayerVehicle.h"

namespace wf {

namespace {
const Vec3 kUp{0.0f, 1.0f, 0.0f};
// Cars in the way are stepped through; only scenery stops the camera.
constexpr int kMostCarsInTheWay = 4;
constexpr float kStepPast = 0.05f;
}  // namespace

Vec3 FollowCamera::WantedSpot(const SceneObject& car) {
    Vec3 level = car.placement.Forward();
    level.y = 0.0f;
    // A car on its nose or its roof has no level heading: keep the last one.
    if (glm::length(level) > 0.1f) heading_ = glm::normalize(level);
    return car.placement.Position() - heading_ * distance + kUp * height;
}

Vec3 FollowCamera::Unblocked(const Vec3& aim, const Vec3& spot) const {
    const PhysicsScene* physics = PhysicsScene::Of(GetScene());
    const Vec3 offset = spot - aim;
    const float length = glm::length(offset);
    if (!physics || length < 1e-4f) return spot;
    const Vec3 direction = offset / length;
    float travelled = 0.0f;
    for (int i = 0; i <= kMostCarsInTheWay && travelled < length; ++i) {
        const auto hit = physics->RayCast(aim + direction * travelled, direction,
                                          length + wallMargin - travelled);
        if (!hit) return spot;
        travelled += hit->distance;
        if (!hit->body) {
            const float clear = std::max(travelled - wallMargin, std::min(nearestDistance, length));
            return clear < length ? aim + direction * clear : spot;
        }
        travelled += kStepPast;
    }
    return spot;
}

void FollowCamera::OnLateFrame() {
    SceneObject* car = GetScene().Services().Get<PlayerVehicle>().Current();
    if (!car) return;
    const Vec3 wanted = WantedSpot(*car);
    Vec3 position = wanted;
    if (followed_ == car) {
        const float dt = GetScene().Clock().FrameTime();
        position = glm::mix(Owner().placement.Position(), wanted, 1.0f - std::exp(-sharpness * dt));
    }
    followed_ = car;
    const Vec3 aim = car->placement.Position() + kUp * lookHeight;
    position = Unblocked(aim, position);
    const Vec3 look = aim - position;
    const Quat rotation = glm::length(look) > 1e-4f ? glm::quatLookAtLH(glm::normalize(look), kUp)
                                                    : Owner().placement.Rotation();
    Owner().placement.SetPose(position, rotation);
}

void FollowCamera::Describe(ComponentInfoBuilder<FollowCamera>& d) {
    d.Name("FollowCamera");
    d.Field("distance", &FollowCamera::distance);
    d.Field("height", &FollowCamera::height);
    d.Field("lookHeight", &FollowCamera::lookHeight);
    d.Field("sharpness", &FollowCamera::sharpness);
    d.Field("fieldOfView", &FollowCamera::fieldOfView);
    d.Field("wallMargin", &FollowCamera::wallMargin);
    d.Field("nearestDistance", &FollowCamera::nearestDistance);
}

}  // namespace wf
