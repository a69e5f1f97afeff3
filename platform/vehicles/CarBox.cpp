/*
 * Fits a box, turned with the car, around the chassis, wheels and shown meshes, and answers
 * geometric questions about it. Of grows the bounds in the car's own frame and stores the result
 * as a world centre, rotation and half extents; AllIn does this for the cars found in a scene. The
 * queries bring points and rays into the box's frame, where its sides line up with the axes.
 * RayEntry and RayExit read their answers from Span, and Crosses builds on RayEntry.
 */
#include "platform/vehicles/CarBox.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/vehicles/DrivableCar.h"
#include "platform/visual/MeshHolder.h"

namespace wf {

namespace {

/// Grows a box in the car's own frame, kept as its low and high corners.
struct LocalBounds {
    // Starts inside out, low above high, so the first point added sets both corners.
    Vec3 low{std::numeric_limits<float>::max()};
    Vec3 high{std::numeric_limits<float>::lowest()};

    void Add(const Vec3& p) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
};

const Vec3 kCorners[8] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
                          {0.5f, 0.5f, -0.5f},   {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f},
                          {-0.5f, 0.5f, 0.5f},   {0.5f, 0.5f, 0.5f}};

// The conjugate undoes the rotation only for a unit quaternion. Scale is not undone, so lengths
// stay in world units.
Vec3 Into(const Placement::Frame& frame, const Vec3& world) {
    return glm::conjugate(frame.rotation) * (world - frame.position);
}

Vec3 OutOf(const Placement::Frame& frame, const Vec3& local) {
    return frame.position + frame.rotation * (frame.scale * local);
}

// Meshes are found at any depth below the car, but a hidden object takes its whole subtree out of
// the box.
void AddMeshes(const SceneObject& object, const Placement::Frame& car, LocalBounds& bounds) {
    if (!object.ActiveSelf() || object.IsDestroying()) return;
    const Placement::Frame at = object.placement.World();
    if (const auto* mesh = object.Get<MeshHolder>(); mesh && mesh->IsShown()) {
        for (const Vec3& corner : kCorners)
            bounds.Add(Into(car, OutOf(at, mesh->offset + mesh->size * corner)));
    }
    for (const SceneObject* child : object.Children()) AddMeshes(*child, car, bounds);
}

void Collect(SceneObject& object, std::vector<CarBox>& out) {
    if (!object.ActiveSelf() || object.IsDestroying()) return;
    if (object.Get<DrivableCar>()) {
        out.push_back(CarBox::Of(object));
        // The search stops at a car: whatever hangs below it belongs to its box, and a car nested
        // there gets no box of its own.
        return;
    }
    for (SceneObject* child : object.Children()) Collect(*child, out);
}

}  // namespace

CarBox CarBox::Of(SceneObject& car) {
    Placement::Frame frame = car.placement.World();
    frame.scale = Vec3{1.0f};  // the box is measured in metres of the car's own frame
    LocalBounds bounds;
    if (const auto* drivable = car.Get<DrivableCar>()) {
        const Vec3 half = drivable->chassisSize * 0.5f;
        // The chassis box is centred this far above the car's origin, not on it.
        const Vec3 lift{0.0f, drivable->centreOfMassDrop, 0.0f};
        bounds.Add(lift - half);
        bounds.Add(lift + half);
        for (int wheel = 0; wheel < 4; ++wheel) {
            const Vec3 hub = Into(frame, drivable->WheelPose(wheel).position);
            // A cube of the wheel's radius around the hub holds the wheel however it is steered or
            // rolled, at the cost of some extra width.
            bounds.Add(hub - Vec3{drivable->wheelRadius});
            bounds.Add(hub + Vec3{drivable->wheelRadius});
        }
    }
    AddMeshes(car, frame, bounds);
    CarBox box;
    box.car_ = &car;
    box.rotation_ = frame.rotation;
    // Still inside out means nothing was added; checking one axis is enough, because Add updates
    // all three together.
    if (bounds.low.x > bounds.high.x) {  // neither a chassis nor a mesh: a point
        box.centre_ = frame.position;
        return box;
    }
    box.centre_ = OutOf(frame, (bounds.low + bounds.high) * 0.5f);
    box.half_ = (bounds.high - bounds.low) * 0.5f;
    return box;
}

std::vector<CarBox> CarBox::AllIn(const Scene& scene) {
    std::vector<CarBox> boxes;
    for (SceneObject* root : scene.Roots()) Collect(*root, boxes);
    return boxes;
}

Vec3 CarBox::ToLocal(const Vec3& world) const {
    return glm::conjugate(rotation_) * (world - centre_);
}

bool CarBox::Contains(const Vec3& point, float margin) const {
    const Vec3 local = glm::abs(ToLocal(point));
    const Vec3 reach = half_ + Vec3{margin};
    return local.x <= reach.x && local.y <= reach.y && local.z <= reach.z;
}

// Clips the ray's line against the three pairs of opposite faces and keeps the stretch that lies
// between all of them. Results are multiples of `direction`, so they are metres only when it has
// unit length, and they may be negative, behind the origin.
std::optional<std::pair<float, float>> CarBox::Span(const Vec3& origin, const Vec3& direction,
                                                    float margin) const {
    const Vec3 o = ToLocal(origin);
    const Vec3 d = glm::conjugate(rotation_) * direction;
    const Vec3 reach = half_ + Vec3{margin};
    float enter = std::numeric_limits<float>::lowest();
    float leave = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces would divide by almost zero. It misses if it runs
        // outside them; otherwise this axis sets no limit.
        if (std::abs(d[axis]) < 1e-8f) {
            if (std::abs(o[axis]) > reach[axis]) return std::nullopt;
            continue;
        }
        // With a reach of 1, an origin at -3 and a direction of +1, near is (-1 + 3) / 1 = 2 and
        // far is 4. From +3 heading -1 they come out as 4 and 2, hence the swap.
        float near = (-reach[axis] - o[axis]) / d[axis];
        float far = (reach[axis] - o[axis]) / d[axis];
        if (near > far) std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        // The ray leaves one pair of faces before it enters another, so it passes the box by.
        if (enter > leave) return std::nullopt;
    }
    return std::pair{enter, leave};
}

std::optional<float> CarBox::RayEntry(const Vec3& origin, const Vec3& direction,
                                      float margin) const {
    const auto span = Span(origin, direction, margin);
    // The box lies wholly behind the origin. When the origin is inside, the entry is negative and
    // becomes 0 below.
    if (!span || span->second < 0.0f) return std::nullopt;
    return std::max(span->first, 0.0f);
}

float CarBox::RayExit(const Vec3& origin, const Vec3& direction, float margin) const {
    const auto span = Span(origin, direction, margin);
    // A miss and a box behind the origin both give 0, so the result alone does not tell whether
    // the ray hit.
    return span ? std::max(span->second, 0.0f) : 0.0f;
}

bool CarBox::Crosses(const Vec3& from, const Vec3& to, float margin) const {
    const Vec3 offset = to - from;
    const float length = glm::length(offset);
    // Too short to give a direction by dividing by its length, so the segment is treated as a
    // point.
    if (length < 1e-6f) return Contains(from, margin);
    const auto entry = RayEntry(from, offset / length, margin);
    // RayEntry knows no end point; this rules out a box that starts beyond `to`.
    return entry && *entry <= length;
}

float CarBox::DistanceTo(const Vec3& point) const {
    // Axes on which the point lies within the box count as 0, so a point inside is at distance 0,
    // and one 3 past a side and 4 above the top is at 5.
    const Vec3 outside = glm::max(glm::abs(ToLocal(point)) - half_, Vec3{0.0f});
    return glm::length(outside);
}

}  // namespace wf
