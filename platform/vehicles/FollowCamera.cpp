#include "platform/vehicles/FollowCamera.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/PhysicsScene.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameClock.h"
#include "platform/vehicles/CameraShake.h"
#include "platform/vehicles/CarBox.h"
#include "platform/vehicles/PlayerVehicle.h"
#include "platform/vehicles/ScreenCover.h"

namespace wf {

namespace {
const Vec3 kUp{0.0f, 1.0f, 0.0f};
// Cars in the way are stepped through; only scenery stops the camera.
constexpr int kMostCarsInTheWay = 4;
constexpr float kStepPast = 0.05f;
// The rises tried, from none to full, when the scenery pulls the camera in.
constexpr int kLiftSteps = 8;
// Boxes the eye was pushed out of in one frame; more is a pile-up, where the last push stands.
constexpr int kMostPushes = 4;
constexpr float kPushSlack = 0.01f;
// Scenery this far above the car's origin under the eye is a wall top the camera would look
// across rather than down onto the car.
constexpr float kOverFloor = 0.5f;
// A rival is faded when the sight line runs through it (its box grown by this), when the eye is
// this close to it, or when it would fill this share of the screen.
constexpr float kSightMargin = 0.15f;
constexpr float kCloseMetres = 1.0f;
constexpr float kCoverToFade = 0.3f;
constexpr float kCoverCheckMetres = 12.0f;
constexpr float kSeeThroughBelow = 0.5f;
// The most of the screen the player's own car may fill before the camera rises at once; under
// the half that the camera's figures allow, for screens narrower than the one assumed here.
constexpr float kMostOwnCover = 0.4f;
}  // namespace

float FollowCamera::OpacityOf(const SceneObject& car) const {
    for (const Fade& fade : fades_) {
        if (fade.car == &car) return fade.opacity;
    }
    return 1.0f;
}

bool FollowCamera::SeeThrough(const SceneObject& car) const {
    return OpacityOf(car) <= kSeeThroughBelow;
}

void FollowCamera::TrackHeading(const SceneObject& car) {
    Vec3 level = car.placement.Forward();
    level.y = 0.0f;
    // A car on its nose or its roof has no level heading: keep the last one.
    if (glm::length(level) > 0.1f) heading_ = glm::normalize(level);
}

Vec3 FollowCamera::Spot(const Vec3& aim, float lift) const {
    const Vec3 behind = -heading_ * distance + kUp * (height - lookHeight);
    if (lift <= 0.0f) return aim + behind;
    const float pitch =
        glm::mix(std::atan2(height - lookHeight, distance), glm::radians(liftedPitch), lift);
    const float reach = glm::mix(glm::length(behind), liftedDistance, lift);
    return aim + (-heading_ * std::cos(pitch) + kUp * std::sin(pitch)) * reach;
}

std::optional<float> FollowCamera::SceneryAlong(const Vec3& from, const Vec3& direction,
                                                float length) const {
    const PhysicsScene* physics = PhysicsScene::Of(GetScene());
    if (!physics) return std::nullopt;
    float travelled = 0.0f;
    for (int i = 0; i <= kMostCarsInTheWay && travelled < length; ++i) {
        const auto hit =
            physics->RayCast(from + direction * travelled, direction, length - travelled);
        if (!hit) return std::nullopt;
        travelled += hit->distance;
        if (!hit->body) return travelled;
        travelled += kStepPast;
    }
    return std::nullopt;
}

bool FollowCamera::Blocked(const Vec3& from, const Vec3& to) const {
    const float length = glm::distance(from, to);
    return length > 1e-4f && SceneryAlong(from, (to - from) / length, length).has_value();
}

Vec3 FollowCamera::Unblocked(const Vec3& aim, const Vec3& spot) const {
    const Vec3 offset = spot - aim;
    const float length = glm::length(offset);
    if (length < 1e-4f) return spot;
    const Vec3 direction = offset / length;
    const auto wall = SceneryAlong(aim, direction, length + wallMargin);
    if (!wall) return spot;
    const float clear = std::max(*wall - wallMargin, 0.0f);
    return clear < length ? aim + direction * clear : spot;
}

bool FollowCamera::Clear(const Vec3& aim, const Vec3& eye, const std::vector<CarBox>& cars) const {
    const float wanted = std::min(clearDistance, glm::distance(aim, Spot(aim, 0.0f)));
    if (glm::distance(aim, eye) < wanted || OverScenery(aim, eye)) return false;
    // The car's wheels must be in sight too, not only its roof over a wall top, and no wall may
    // stand between the car and the ground under the eye: a camera over the wall looks across it.
    const Vec3 wheels = aim - kUp * lookHeight;
    const Vec3 low = wheels + kUp * kOverFloor;
    if (Blocked(wheels, eye) || Blocked(low, Vec3{eye.x, low.y, eye.z})) return false;
    return std::none_of(cars.begin(), cars.end(),
                        [&](const CarBox& box) { return box.Contains(eye, carMargin); });
}

bool FollowCamera::OverScenery(const Vec3& aim, const Vec3& eye) const {
    const PhysicsScene* physics = PhysicsScene::Of(GetScene());
    if (!physics) return false;
    const float floor = aim.y - lookHeight;
    const auto hit = physics->RayCast(eye, -kUp, eye.y - floor + kOverFloor);
    return hit && !hit->body && hit->point.y > floor + kOverFloor;
}

float FollowCamera::NeededLift(const Vec3& aim, const std::vector<CarBox>& cars) const {
    for (int step = 0; step <= kLiftSteps; ++step) {
        const float lift = static_cast<float>(step) / kLiftSteps;
        if (Clear(aim, Unblocked(aim, Spot(aim, lift)), cars)) return lift;
    }
    return 1.0f;
}

Vec3 FollowCamera::Swung(const Vec3& aim, const Vec3& eye) const {
    const Vec3 offset = eye - aim;
    const float reach = glm::length(offset);
    if (reach >= swingDistance) return eye;
    const Vec3 way = reach > 1e-4f ? offset / reach : glm::normalize(Spot(aim, lift_) - aim);
    return aim + way * swingDistance;
}

Vec3 FollowCamera::OutOfCars(Vec3 eye, const std::vector<CarBox>& cars) const {
    const PhysicsScene* physics = PhysicsScene::Of(GetScene());
    for (int push = 0; push < kMostPushes; ++push) {
        const auto inside = std::find_if(cars.begin(), cars.end(), [&](const CarBox& box) {
            return box.Contains(eye, carMargin);
        });
        if (inside == cars.end()) break;
        // Over the roof when the way up is open, else straight out of the box's side that
        // faces away from it.
        Vec3 way = kUp;
        float rise = inside->RayExit(eye, way, carMargin) + kPushSlack;
        if (physics && physics->RayCast(eye, way, rise + wallMargin)) {
            Vec3 out = eye - inside->Centre();
            out.y = 0.0f;
            way = glm::length(out) > 1e-4f ? glm::normalize(out) : -heading_;
            rise = inside->RayExit(eye, way, carMargin) + kPushSlack;
        }
        eye += way * rise;
    }
    return eye;
}

ScreenCover::Lens FollowCamera::LensAt(const Vec3& eye, const Vec3& aim) const {
    ScreenCover::Lens lens;
    lens.position = eye;
    lens.rotation = LookFrom(eye, aim);
    lens.fovDegrees = fieldOfView;
    return lens;
}

void FollowCamera::KeepInView(const Vec3& aim, const std::vector<CarBox>& cars,
                              const SceneObject& player) {
    const auto own = std::find_if(cars.begin(), cars.end(),
                                  [&](const CarBox& box) { return &box.Car() == &player; });
    if (own == cars.end()) return;
    while (lift_ < 1.0f && ScreenCover::Share(LensAt(rest_, aim), *own) > kMostOwnCover) {
        lift_ = std::min(lift_ + 1.0f / kLiftSteps, 1.0f);
        rest_ = OutOfCars(Unblocked(aim, Spot(aim, lift_)), cars);
    }
}

void FollowCamera::UpdateFades(const Vec3& eye, const Vec3& aim, const std::vector<CarBox>& cars,
                               const SceneObject& player, float step) {
    const ScreenCover::Lens lens = LensAt(eye, aim);
    const auto own = std::find_if(cars.begin(), cars.end(),
                                  [&](const CarBox& box) { return &box.Car() == &player; });
    const Vec3 middle = own != cars.end() ? own->Centre() : aim;
    std::vector<Fade> next;
    for (const CarBox& box : cars) {
        SceneObject& car = box.Car();
        if (&car == &player) continue;
        const bool inTheWay = box.Crosses(eye, aim, kSightMargin) ||
                              box.Crosses(eye, middle, kSightMargin) ||
                              box.Contains(eye, kCloseMetres) ||
                              (box.DistanceTo(eye) < kCoverCheckMetres &&
                               ScreenCover::Share(lens, box) > kCoverToFade);
        const float target = inTheWay ? fadedOpacity : 1.0f;
        const float was = OpacityOf(car);
        const float now =
            was > target ? std::max(was - step, target) : std::min(was + step, target);
        if (now < 1.0f) next.push_back({&car, now});
    }
    fades_ = std::move(next);
}

Quat FollowCamera::LookFrom(const Vec3& eye, const Vec3& aim) const {
    const Vec3 look = aim - eye;
    if (glm::length(look) < 1e-4f) return Owner().placement.Rotation();
    const Vec3 forward = glm::normalize(look);
    // Straight down the up hint would be undefined: the car's heading then points up the screen.
    const Vec3 up = std::abs(glm::dot(forward, kUp)) > 0.999f ? heading_ : kUp;
    return glm::quatLookAtLH(forward, up);
}

void FollowCamera::Place(const Vec3& eye, const Quat& rotation, float dt) {
    CameraShake* shake = GetScene().Services().Find<CameraShake>();
    if (!shake) {
        Owner().placement.SetPose(eye, rotation);
        return;
    }
    shake->Advance(dt);
    const Vec2 offset = shake->Offset();
    const Vec3 thrown = eye + (rotation * Vec3{offset.x, offset.y, 0.0f}) * shakeMetres;
    const Quat rolled =
        rotation * glm::angleAxis(glm::radians(offset.x * shakeDegrees), Vec3{0.0f, 0.0f, 1.0f});
    const std::vector<CarBox> cars =
        offset == Vec2{0.0f} ? std::vector<CarBox>{} : CarBox::AllIn(GetScene());
    const bool intoACar = std::any_of(cars.begin(), cars.end(), [&](const CarBox& box) {
        return box.Contains(thrown, kNearPlaneMargin);
    });
    Owner().placement.SetPose(intoACar ? eye : thrown, rolled);
}

void FollowCamera::OnLateFrame() {
    SceneObject* car = GetScene().Services().Get<PlayerVehicle>().Current();
    if (!car) return;
    const float dt = GetScene().Clock().FrameTime();
    TrackHeading(*car);
    const Vec3 aim = car->placement.Position() + kUp * lookHeight;
    const std::vector<CarBox> cars = CarBox::AllIn(GetScene());
    const float needed = NeededLift(aim, cars);
    if (followed_ == car) {
        const float rate = needed > lift_ ? riseSharpness : settleSharpness;
        lift_ = glm::mix(lift_, needed, 1.0f - std::exp(-rate * dt));
        const Vec3 eased = glm::mix(rest_, Spot(aim, lift_), 1.0f - std::exp(-sharpness * dt));
        rest_ = Unblocked(aim, Swung(aim, eased));
    } else {
        lift_ = needed;
        rest_ = Unblocked(aim, Spot(aim, lift_));
    }
    // A new car is seen at once as it will be: no fade from what stood round the last one.
    const float fadeStep = followed_ == car ? fadeSpeed * dt : 1.0f;
    followed_ = car;
    rest_ = OutOfCars(rest_, cars);
    KeepInView(aim, cars, *car);
    UpdateFades(rest_, aim, cars, *car, fadeStep);
    Place(rest_, LookFrom(rest_, aim), dt);
}

void FollowCamera::Describe(ComponentInfoBuilder<FollowCamera>& d) {
    d.Name("FollowCamera");
    d.Field("distance", &FollowCamera::distance);
    d.Field("height", &FollowCamera::height);
    d.Field("lookHeight", &FollowCamera::lookHeight);
    d.Field("sharpness", &FollowCamera::sharpness);
    d.Field("fieldOfView", &FollowCamera::fieldOfView);
    d.Field("wallMargin", &FollowCamera::wallMargin);
    d.Field("clearDistance", &FollowCamera::clearDistance);
    d.Field("swingDistance", &FollowCamera::swingDistance);
    d.Field("liftedPitch", &FollowCamera::liftedPitch);
    d.Field("liftedDistance", &FollowCamera::liftedDistance);
    d.Field("riseSharpness", &FollowCamera::riseSharpness);
    d.Field("settleSharpness", &FollowCamera::settleSharpness);
    d.Field("carMargin", &FollowCamera::carMargin);
    d.Field("fadedOpacity", &FollowCamera::fadedOpacity);
    d.Field("fadeSpeed", &FollowCamera::fadeSpeed);
    d.Field("shakeMetres", &FollowCamera::shakeMetres);
    d.Field("shakeDegrees", &FollowCamera::shakeDegrees);
}

}  // namespace wf
