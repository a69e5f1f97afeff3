#pragma once

#include <optional>
#include <vector>

#include "platform/core/Math.h"

namespace wf {

class Scene;
class SceneObject;

/// The oriented box that holds a drivable car's whole body: its chassis, every mesh in its
/// object tree and its wheels. The follow camera keeps out of these, and the camera's figures
/// measure how much of the screen they cover.
class CarBox {
  public:
    /// The box of `car`, an object carrying a DrivableCar.
    static CarBox Of(SceneObject& car);
    /// Every shown drivable car of `scene` that is not on its way out, in tree order.
    static std::vector<CarBox> AllIn(const Scene& scene);

    SceneObject& Car() const { return *car_; }
    Vec3 Centre() const { return centre_; }
    /// Metres from the centre to each face, along the car's right, up and forward.
    Vec3 HalfExtents() const { return half_; }

    /// True when `point` lies within the box grown by `margin` metres on every side.
    bool Contains(const Vec3& point, float margin) const;
    /// Metres along `direction` (unit) from `origin` to where the ray enters the box grown by
    /// `margin`; 0 when it starts inside, nothing when it misses or the box lies behind.
    std::optional<float> RayEntry(const Vec3& origin, const Vec3& direction, float margin) const;
    /// Metres along `direction` (unit) from `origin` (inside the grown box) to where the ray
    /// leaves it.
    float RayExit(const Vec3& origin, const Vec3& direction, float margin) const;
    /// True when the segment from `from` to `to` passes through the box grown by `margin`.
    bool Crosses(const Vec3& from, const Vec3& to, float margin) const;
    /// Metres from `point` to the box's surface; 0 inside.
    float DistanceTo(const Vec3& point) const;

  private:
    /// The ray's span [enter, leave] through the grown box, in metres along it; empty when the
    /// ray runs past it.
    std::optional<std::pair<float, float>> Span(const Vec3& origin, const Vec3& direction,
                                                float margin) const;
    Vec3 ToLocal(const Vec3& world) const;

    SceneObject* car_ = nullptr;
    Vec3 centre_{0.0f};
    Quat rotation_ = kIdentityRotation;
    Vec3 half_{0.0f};
};

}  // namespace wf
