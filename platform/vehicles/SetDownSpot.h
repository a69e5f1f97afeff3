#pragma once

#include <optional>
#include <vector>

#include "platform/core/Math.h"

namespace wf {

class NavMesh;
class PhysicsScene;

/// Where a car that could not drive out of trouble is set down instead: open floor on the mesh a
/// few metres away, with nothing standing or lying on the car's footprint and no trigger volume
/// over it.
class SetDownSpot {
  public:
    struct Spot {
        Vec3 ground{0.0f};     ///< metres, on the mesh
        float heading = 0.0f;  ///< radians about world up, 0 facing +z
    };

    /// `halfSize` is the car's half footprint in metres (x across, z along). Rings of 5 to 13 m
    /// are tried nearest first; on a ring the clear spot nearest `towards` wins, and the car
    /// faces `towards` from there (without it, keeps `heading`). None when every spot is taken.
    static std::optional<Spot> Find(const NavMesh& mesh, const PhysicsScene& physics, Vec3 from,
                                    float heading, Vec2 halfSize,
                                    const std::optional<Vec3>& towards);

  private:
    struct Candidate {
        Spot spot;
        float distance = 0.0f;  ///< metres from `towards`, seen from above
    };
    /// The spots on the mesh on a ring round `from`, nearest `towards` first.
    static void OnRing(const NavMesh& mesh, Vec3 from, float radius, float heading,
                       const std::optional<Vec3>& towards, std::vector<Candidate>& ring);
    static bool Clear(const PhysicsScene& physics, const Spot& spot, Vec2 halfSize);
};

}  // namespace wf
