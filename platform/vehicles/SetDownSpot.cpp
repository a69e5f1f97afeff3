#include "platform/vehicles/SetDownSpot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/physics/PhysicsScene.h"
#include "platform/vehicles/NavMesh.h"

namespace wf {

namespace {

constexpr float kFirstRing = 5.0f;
constexpr float kRingStep = 2.0f;
constexpr int kRings = 5;
constexpr int kDirections = 12;
// A candidate that snaps further than this onto the mesh lies in something solid.
constexpr float kOnMesh = 0.5f;
/// Metres of room kept around the footprint.
constexpr float kMargin = 0.4f;
// Rays come down from above the tallest scenery; anything they meet above the floor is in the way.
constexpr float kRayTop = 12.0f;
constexpr float kFloorTolerance = 0.5f;

float HeadingTowards(const Vec3& from, const Vec3& to, float otherwise) {
    const float dx = to.x - from.x;
    const float dz = to.z - from.z;
    return dx * dx + dz * dz > 1e-4f ? std::atan2(dx, dz) : otherwise;
}

}  // namespace

std::optional<SetDownSpot::Spot> SetDownSpot::Find(const NavMesh& mesh, const PhysicsScene& physics,
                                                   Vec3 from, float heading, Vec2 halfSize,
                                                   const std::optional<Vec3>& towards) {
    std::vector<Candidate> ring;
    for (int r = 0; r < kRings; ++r) {
        const float radius = kFirstRing + kRingStep * static_cast<float>(r);
        OnRing(mesh, from, radius, heading, towards, ring);
        // Nearest the target first, so the rays stop at the first clear spot.
        for (const Candidate& candidate : ring) {
            if (Clear(physics, candidate.spot, halfSize)) return candidate.spot;
        }
    }
    return std::nullopt;
}

void SetDownSpot::OnRing(const NavMesh& mesh, Vec3 from, float radius, float heading,
                         const std::optional<Vec3>& towards, std::vector<Candidate>& ring) {
    ring.clear();
    for (int d = 0; d < kDirections; ++d) {
        const float angle =
            heading + 2.0f * std::numbers::pi_v<float> * static_cast<float>(d) / kDirections;
        const Vec3 candidate = from + radius * Vec3{std::sin(angle), 0.0f, std::cos(angle)};
        const std::optional<Vec3> ground = mesh.NearestPoint(candidate);
        if (!ground || FlatDistance(*ground, candidate) > kOnMesh) continue;
        const Spot spot{*ground, towards ? HeadingTowards(*ground, *towards, heading) : heading};
        ring.push_back({spot, towards ? FlatDistance(*ground, *towards) : 0.0f});
    }
    // Stable, so that of spots as near as each other the first direction still wins.
    std::stable_sort(ring.begin(), ring.end(), [](const Candidate& a, const Candidate& b) {
        return a.distance < b.distance;
    });
}

bool SetDownSpot::Clear(const PhysicsScene& physics, const Spot& spot, Vec2 halfSize) {
    const Vec3 across{std::cos(spot.heading), 0.0f, -std::sin(spot.heading)};
    const Vec3 along{std::sin(spot.heading), 0.0f, std::cos(spot.heading)};
    const float x = halfSize.x + kMargin;
    const float z = halfSize.y + kMargin;
    for (const Vec2 corner : {Vec2{0, 0}, Vec2{-x, -z}, Vec2{x, -z}, Vec2{-x, z}, Vec2{x, z},
                              Vec2{-x, 0}, Vec2{x, 0}}) {
        const Vec3 top = spot.ground + across * corner.x + along * corner.y + Vec3{0, kRayTop, 0};
        // Trigger volumes count too: a car dropped into the capture point would score by it.
        const auto hit = physics.RayCast(top, Vec3{0, -1, 0}, 2.0f * kRayTop, true);
        // Only bare scenery at floor height: a car, a wreck or a loose part all have bodies.
        if (!hit || hit->body || std::abs(hit->point.y - spot.ground.y) > kFloorTolerance)
            return false;
    }
    return true;
}

}  // namespace wf
