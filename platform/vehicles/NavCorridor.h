#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/vehicles/NavMesh.h"

namespace wf {

/// One car's planned way through the mesh, kept between physics steps. Planning is a full search;
/// following only slides both ends locally, cheap enough for every car on every step.
class NavCorridor {
  public:
    /// `mesh` must outlive the corridor; with null nothing is ever planned.
    explicit NavCorridor(const NavMesh* mesh);

    /// Full search from `from` to `to` (the nearest reachable point if `to` cannot be reached).
    /// False, leaving the corridor invalid, when either end is off the mesh or no way exists.
    bool Plan(Vec3 from, Vec3 to);

    /// Moves the start with the car and the end with the target, both stopping at walls.
    void Follow(Vec3 position, Vec3 target);

    /// Up to `maxCorners` straight corners ahead of the start; the last one is the end when it is
    /// near enough to be among them. Empty if invalid.
    void Corners(int maxCorners, std::vector<Vec3>& corners) const;

    /// False before a plan, after a failed one, after Reset and once the mesh was rebuilt.
    bool Valid() const;

    void Reset();

    /// The car's position kept on the mesh; it stays behind at the edge when the car leaves it.
    Vec3 Start() const { return start_.point; }

    /// The end on the mesh: the target, or the nearest reachable point to it.
    Vec3 End() const { return end_.point; }

  private:
    void MoveStart(Vec3 position);
    void MoveEnd(Vec3 target);

    const NavMesh* mesh_;
    int generation_ = -1;
    NavSpot start_;
    NavSpot end_;
    std::vector<NavPolyId> polys_;
    std::vector<NavPolyId> visited_;
};

}  // namespace wf
