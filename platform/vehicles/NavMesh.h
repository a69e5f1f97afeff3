#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace wf {

/// A solid box that cars drive around: a wall, a crate. Metres; yaw turns +z towards +x.
struct NavObstacle {
    Vec3 centre;
    Vec3 halfExtents;
    float yawDegrees = 0;
};

/// What the arena offers cars. Lengths in metres, slope in degrees.
struct NavBuildInput {
    /// Triangles of the static drivable surfaces (floor, ramps); either winding.
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    std::vector<NavObstacle> obstacles;
    float agentRadius = 1.2f;
    float agentHeight = 1.6f;
    float maxClimb = 0.6f;
    float maxSlopeDegrees = 40;
    /// Voxel size across and up; smaller is finer and slower to build.
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
};

/// A polygon of the built mesh. 0 is none; ids die with the next Build.
using NavPolyId = std::uint32_t;

/// A point on the mesh and the polygon it lies in.
struct NavSpot {
    NavPolyId poly = 0;
    Vec3 point{0.0f};
};

/// A polygon's corners, kept by a caller that tests points against the same polygon step after
/// step, so that each test need not go back to the mesh.
struct NavOutline {
    NavPolyId poly = 0;
    int generation = -1;
    int count = 0;
    std::array<float, 18> corners{};  ///< x, y, z of up to six corners
};

/// Where cars can drive, built once per arena. Queries are for the main thread only: they share
/// one search state.
class NavMesh {
  public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// Replaces any previous mesh. On failure the mesh is empty, the reason is logged and, when
    /// `error` is given, written there.
    bool Build(const NavBuildInput& input, std::string* error);

    bool Ready() const;

    /// Counts successful builds, so holders of NavPolyIds can tell theirs went stale.
    int Generation() const;

    /// The whole way as straight segments: first the mesh point nearest `from`, last the mesh
    /// point nearest `to` or, if that cannot be reached, the nearest reachable one.
    bool FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const;

    /// Nearest mesh point at most 16 m away across and 8 m up or down; none further off.
    std::optional<Vec3> NearestPoint(Vec3 point) const;

    // Building blocks for corridors that follow a moving car cheaply.

    /// Snaps to the mesh with the same box as NearestPoint.
    std::optional<NavSpot> Locate(Vec3 point) const;

    /// Polygons from `from` to `reached`, at most `maxPolys` (512 at most). If `reached` cannot be
    /// reached it is moved onto the nearest polygon that can. False if there is no route at all.
    bool Route(const NavSpot& from, NavSpot& reached, std::vector<NavPolyId>& polys,
               int maxPolys) const;

    /// Slides from `from` towards `to` across at most 16 polygons, stopping at walls. `visited`
    /// gets the polygons crossed, starting with from.poly. Cheap: meant for every physics step.
    /// The slide works across only: the point keeps the height of `to` rather than being put onto
    /// the surface, which would cost more than the slide itself and nothing steers by.
    NavSpot Slide(const NavSpot& from, Vec3 to, std::vector<NavPolyId>& visited) const;
    /// The same, keeping from.poly's corners in `outline` for the next slide from that polygon.
    NavSpot Slide(const NavSpot& from, Vec3 to, std::vector<NavPolyId>& visited,
                  NavOutline& outline) const;

    /// Straight corners along `polys` from `from` to `to`, at most `maxCorners`; the start point
    /// itself is left out unless it is also the end.
    bool Corners(Vec3 from, Vec3 to, const std::vector<NavPolyId>& polys, int maxCorners,
                 std::vector<Vec3>& corners) const;

    /// False for 0, for ids this mesh never handed out and for polygons cars may not use. Ids
    /// from an earlier build can still pass: compare Generation for those.
    bool IsUsable(NavPolyId poly) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace wf
