#pragma once

#include <optional>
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
    /// near enough to be among them. Empty if invalid. Worked out again only once the polygons
    /// changed or an end moved 2 m: the corners are the mesh's own vertices, which a short move
    /// leaves where they are (an end among them is kept up to date).
    /// The reference stays good until the next call on this corridor.
    const std::vector<Vec3>& Corners(int maxCorners);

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
    bool CornersStale(int maxCorners) const;
    std::optional<NavSpot> Held(const NavSpot& spot, Vec3 point, NavOutline& outline);

    const NavMesh* mesh_;
    int generation_ = -1;
    NavSpot start_;
    NavSpot end_;
    // The points the ends were last slid or planned towards.
    Vec3 startAim_{0.0f};
    Vec3 endAim_{0.0f};
    NavOutline startOutline_;
    NavOutline endOutline_;
    std::vector<NavPolyId> polys_;
    std::vector<NavPolyId> visited_;

    struct CornersKept {
        std::vector<NavPolyId> polys;
        Vec3 start{0.0f};  ///< where both ends were when the corners were worked out
        Vec3 end{0.0f};
        Vec3 lastEnd{0.0f};  ///< the end as the last corner now has it
        int maxCorners = 0;
        std::vector<Vec3> corners;
    };
    CornersKept kept_;
};

}  // namespace wf
