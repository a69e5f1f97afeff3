/*
 * Builds a single-tile Detour navigation mesh from surface triangles and obstacle boxes, then
 * answers snapping, routing and sliding queries on it. Build checks the input, sizes a voxel grid,
 * lets Recast turn the triangles into polygons and hands those to Detour; the new mesh and query
 * are installed together at the very end, and a failure at any stage drops the previous pair too.
 * For a path, Locate turns points into polygon and position, Route finds the chain of polygons
 * between them, and StraightPath pulls that chain into corners. The queries share one
 * dtNavMeshQuery and one scratch buffer, so they must not run concurrently.
 */
#include "platform/vehicles/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <type_traits>

#include <glm/gtx/compatibility.hpp>

#include "platform/core/Log.h"

namespace wf {

// Ids pass straight through to the library without copying; a 64-bit library build would need a
// wider NavPolyId.
static_assert(std::is_same_v<NavPolyId, dtPolyRef>);

namespace {

// MakeDetourMesh sets this on drivable polygons and the NavMesh constructor makes the filter
// require it, so a polygon whose flags are 0 is never entered.
constexpr unsigned short kWalkableFlag = 1;
// Wide enough that a point in the middle of a 20 m crate still finds the floor around it.
constexpr std::array<float, 3> kSnapHalfExtents{16.0f, 8.0f, 16.0f};
// Locate compares a straight-line distance with the first entry alone, so the three must stay
// equal: a sphere of that radius has to fit inside the box.
constexpr std::array<float, 3> kNearHalfExtents{2.0f, 2.0f, 2.0f};
// Limit for each horizontal side of the grid. With the default 0.3 m cells it allows surfaces
// about 614 m across.
constexpr int kMaxGridCells = 2048;
// Node pool of the shared query. A search that runs out of nodes still succeeds with the best
// partial path, which Route then treats as a goal out of reach.
constexpr int kSearchNodes = 4096;
// Sizes the stack buffer in Route and caps its maxPolys; the header promises callers the same
// number.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxSlideVisits = 16;

using Heightfield = std::unique_ptr<rcHeightfield, decltype(&rcFreeHeightField)>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, decltype(&rcFreeCompactHeightfield)>;
using ContourSet = std::unique_ptr<rcContourSet, decltype(&rcFreeContourSet)>;
using PolyMesh = std::unique_ptr<rcPolyMesh, decltype(&rcFreePolyMesh)>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, decltype(&rcFreePolyMeshDetail)>;
using DetourMesh = std::unique_ptr<dtNavMesh, decltype(&dtFreeNavMesh)>;
using DetourQuery = std::unique_ptr<dtNavMeshQuery, decltype(&dtFreeNavMeshQuery)>;

// Everything Recast rasterises: the surfaces first, then each obstacle's twelve box triangles.
struct TriangleSoup {
    // Three floats per vertex, so vertex i starts at 3 * i.
    std::vector<float> vertices;
    std::vector<int> indices;
    // One entry per triangle. Rasterise takes its triangle count from here, so this must stay in
    // step with `indices`.
    std::vector<unsigned char> areas;
};

// Returns the first problem found, or an empty string when the settings can be used. MakeConfig
// divides by the cell sizes, so this has to pass first.
std::string CheckSettings(const NavBuildInput& in) {
    const auto positive = [](float v) { return std::isfinite(v) && v > 0.0f; };
    if (!positive(in.cellSize) || !positive(in.cellHeight)) {
        return "cellSize and cellHeight must be positive";
    }
    // A zero radius or climb is accepted: it means no pulling back from walls, or no steps.
    if (!positive(in.agentHeight) || !std::isfinite(in.agentRadius) || in.agentRadius < 0.0f ||
        !std::isfinite(in.maxClimb) || in.maxClimb < 0.0f) {
        return "agentHeight must be positive, agentRadius and maxClimb not negative";
    }
    // At 90 degrees the cosine used by SurfaceArea drops to about 0, and vertical walls would pass
    // as floor.
    if (!std::isfinite(in.maxSlopeDegrees) || in.maxSlopeDegrees < 0.0f ||
        in.maxSlopeDegrees >= 90.0f) {
        return "maxSlopeDegrees must be in [0, 90)";
    }
    // Recast needs a walkable height of at least 3 cells. The defaults give 1.6 / 0.2 = 8.
    if (in.agentHeight < 3.0f * in.cellHeight) {
        return "agentHeight must be at least three cellHeights";
    }
    return {};
}

std::string CheckGeometry(const NavBuildInput& in) {
    if (in.indices.empty()) return "no surface triangles";
    if (in.indices.size() % 3 != 0) return "surface index count is not a multiple of 3";
    const auto count = static_cast<int>(in.vertices.size());
    // MakeSoup and SetBounds index the vertices without checking, so one bad index here would
    // become a read out of bounds there.
    for (int index : in.indices) {
        if (index < 0 || index >= count) {
            return "surface index " + std::to_string(index) + " is outside the " +
                   std::to_string(count) + " vertices";
        }
    }
    // Vertices that no triangle uses are checked as well, because MakeSoup copies the whole list.
    if (!std::all_of(in.vertices.begin(), in.vertices.end(),
                     [](const Vec3& v) { return glm::all(glm::isfinite(v)); })) {
        return "a surface vertex is not finite";
    }
    for (std::size_t i = 0; i < in.obstacles.size(); ++i) {
        const NavObstacle& o = in.obstacles[i];
        const bool boxOk = glm::all(glm::isfinite(o.centre)) &&
                           glm::all(glm::isfinite(o.halfExtents)) && o.halfExtents.x > 0.0f &&
                           o.halfExtents.y > 0.0f && o.halfExtents.z > 0.0f &&
                           std::isfinite(o.yawDegrees);
        if (!boxOk) {
            return "obstacle " + std::to_string(i) +
                   " needs a finite centre and yaw and positive half extents";
        }
    }
    return {};
}

// Corner i has bit 0 for +x, bit 1 for +y, bit 2 for +z.
std::array<Vec3, 8> BoxCorners(const NavObstacle& box) {
    // Yaw is the only rotation, so the box stays upright and corners 0, 1, 4 and 5 are its base.
    // MarkObstacleVolumes relies on that.
    const Quat yaw = EulerDegrees({0.0f, box.yawDegrees, 0.0f});
    std::array<Vec3, 8> corners{};
    for (int i = 0; i < 8; ++i) {
        // Corner 5 is binary 101, which gives the signs (+1, -1, +1).
        const Vec3 sign{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f};
        corners[i] = box.centre + yaw * (sign * box.halfExtents);
    }
    return corners;
}

void AddVertex(TriangleSoup& soup, const Vec3& v) {
    soup.vertices.insert(soup.vertices.end(), {v.x, v.y, v.z});
}

// Slope is judged on either side so that surfaces authored with either winding are drivable.
unsigned char SurfaceArea(const Vec3& a, const Vec3& b, const Vec3& c, float minUpDot) {
    // The cross product's length is twice the triangle's area. It is 0 for a degenerate triangle,
    // which must be sorted out before the division below.
    const Vec3 normal = glm::cross(b - a, c - a);
    const float length = glm::length(normal);
    if (length <= 0.0f) return RC_NULL_AREA;
    // At the default 40 degrees minUpDot is about 0.766. Level ground scores 1 and passes, while a
    // 45 degree ramp scores 0.707 and does not.
    return std::abs(normal.y) / length >= minUpDot ? RC_WALKABLE_AREA : RC_NULL_AREA;
}

// Obstacles go in as unwalkable solids: their walls block, and their tops never count as floor.
void AddBox(TriangleSoup& soup, const NavObstacle& box) {
    // Each face lists its corners in order round the edge, using the numbering of BoxCorners. For
    // example 2, 3, 7, 6 all have bit 1 set, so they form the top.
    static constexpr std::array<std::array<int, 4>, 6> kFaces{
        {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}}};
    // Must be read before the corners are appended: with 100 vertices already in the soup, the
    // box's corners become 100 to 107.
    const int base = static_cast<int>(soup.vertices.size() / 3);
    for (const Vec3& corner : BoxCorners(box)) AddVertex(soup, corner);
    for (const auto& face : kFaces) {
        // Splits the quad along the diagonal between its first and third corner.
        soup.indices.insert(soup.indices.end(), {base + face[0], base + face[1], base + face[2],
                                                 base + face[0], base + face[2], base + face[3]});
        // Two triangles per face need two area entries, or later triangles would be paired with
        // the wrong areas.
        soup.areas.insert(soup.areas.end(), 2, RC_NULL_AREA);
    }
}

TriangleSoup MakeSoup(const NavBuildInput& in) {
    TriangleSoup soup;
    const float minUpDot = std::cos(glm::radians(in.maxSlopeDegrees));
    // The surface vertices go in first, so the input's indices can be copied unchanged; AddBox
    // offsets its own.
    for (const Vec3& v : in.vertices) AddVertex(soup, v);
    soup.indices = in.indices;
    for (std::size_t i = 0; i < in.indices.size(); i += 3) {
        soup.areas.push_back(SurfaceArea(in.vertices[in.indices[i]], in.vertices[in.indices[i + 1]],
                                         in.vertices[in.indices[i + 2]], minUpDot));
    }
    for (const NavObstacle& box : in.obstacles) AddBox(soup, box);
    return soup;
}

// The grid spans the surfaces across and everything, obstacles included, from bottom to top.
void SetBounds(const NavBuildInput& in, rcConfig& cfg) {
    // Starting from a vertex in use keeps stray unused vertices from stretching the grid.
    // CheckGeometry has already refused an empty index list.
    Vec3 lo = in.vertices[in.indices[0]];
    Vec3 hi = lo;
    for (int index : in.indices) {
        lo = glm::min(lo, in.vertices[index]);
        hi = glm::max(hi, in.vertices[index]);
    }
    // Only the height is widened, so an obstacle reaching past the surfaces does not enlarge the
    // grid sideways.
    for (const NavObstacle& box : in.obstacles) {
        for (const Vec3& corner : BoxCorners(box)) {
            lo.y = std::min(lo.y, corner.y);
            hi.y = std::max(hi.y, corner.y);
        }
    }
    hi.y += in.agentHeight;
    std::copy_n(&lo.x, 3, cfg.bmin);
    std::copy_n(&hi.x, 3, cfg.bmax);
}

// Cells a side counted in floating point, as Recast rounds them: a vast surface must fail the
// size check rather than overflow an int into a size that passes it.
float CellsAcross(const rcConfig& cfg, int axis) {
    // For example, 100 m at 0.3 m cells is 333.33, plus 0.5 and rounded down gives 333.
    return std::floor((cfg.bmax[axis] - cfg.bmin[axis]) / cfg.cs + 0.5f);
}

bool GridFits(const rcConfig& cfg) {
    return CellsAcross(cfg, 0) <= kMaxGridCells && CellsAcross(cfg, 2) <= kMaxGridCells;
}

rcConfig MakeConfig(const NavBuildInput& in) {
    rcConfig cfg{};
    cfg.cs = in.cellSize;
    cfg.ch = in.cellHeight;
    cfg.walkableSlopeAngle = in.maxSlopeDegrees;
    // Height and radius round up and climb rounds down, so voxels never grant a car more than its
    // real size allows. The defaults give 8, 3 and 4 cells.
    cfg.walkableHeight = static_cast<int>(std::ceil(in.agentHeight / in.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(in.maxClimb / in.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(in.agentRadius / in.cellSize));
    // Twelve metres in cells, 40 by default. Cells larger than 12 m make it 0, which turns off
    // Recast's splitting of long edges.
    cfg.maxEdgeLen = static_cast<int>(12.0f / in.cellSize);
    cfg.maxSimplificationError = 1.3f;
    // Region sizes are in cells, so they scale with cellSize. At 0.3 m, 64 cells are 5.76 square
    // metres, under which an isolated patch is dropped, and 400 cells are 36, under which a region
    // is merged into a neighbour where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Detour refuses polygons with more corners than this, and NavOutline has room for exactly
    // six.
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = in.cellSize * 6.0f;
    cfg.detailSampleMaxError = in.cellHeight;
    SetBounds(in, cfg);
    // When the grid is too large, width and height stay 0. CheckGrid must therefore reject the
    // config before RunRecast uses it.
    if (GridFits(cfg)) rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

std::string CheckGrid(const rcConfig& cfg) {
    // Less than one cell along x or z, as with a lone vertical wall, leaves nothing to drive on.
    if (cfg.bmax[0] - cfg.bmin[0] < cfg.cs || cfg.bmax[2] - cfg.bmin[2] < cfg.cs) {
        return "surfaces cover no area across";
    }
    if (!GridFits(cfg)) {
        char cells[64];
        std::snprintf(cells, sizeof cells, "%.0f x %.0f", CellsAcross(cfg, 0), CellsAcross(cfg, 2));
        return std::string("surfaces span ") + cells + " cells, more than " +
               std::to_string(kMaxGridCells) + " a side: raise cellSize";
    }
    return {};
}

// Recast only sees surfaces, so the floor enclosed by a box's walls would still count; the
// footprint grows by the agent radius to match how erosion already pulls back from walls.
void MarkObstacleVolumes(rcContext& ctx, const NavBuildInput& in, rcCompactHeightfield& chf) {
    for (const NavObstacle& box : in.obstacles) {
        const std::array<Vec3, 8> c = BoxCorners(box);
        // This winding makes a positive offset grow the polygon.
        const std::array<float, 12> footprint{c[0].x, c[0].y, c[0].z, c[1].x, c[1].y, c[1].z,
                                              c[5].x, c[5].y, c[5].z, c[4].x, c[4].y, c[4].z};
        std::array<float, 3 * 16> grown{};
        // Offsetting may bevel a sharp corner into two points, so four corners give at most eight
        // and a buffer of 16 is ample.
        const int count = rcOffsetPoly(footprint.data(), 4, in.agentRadius, grown.data(), 16);
        // Starting one cell under the base makes sure that floor level with it falls inside the
        // marked range.
        const float bottom = std::min({c[0].y, c[1].y, c[4].y, c[5].y}) - in.cellHeight;
        // Rasterising rounds the top up by a voxel; a car's height above it is on the box too.
        const float top = std::max({c[2].y, c[3].y, c[6].y, c[7].y}) + in.agentHeight;
        if (count >= 3)
            rcMarkConvexPolyArea(&ctx, grown.data(), count, bottom, top, RC_NULL_AREA, chf);
    }
}

// The meshes may be used only while `error` is empty. On failure they are null.
struct RecastResult {
    PolyMesh poly{nullptr, rcFreePolyMesh};
    PolyMeshDetail detail{nullptr, rcFreePolyMeshDetail};
    std::string error;
};

RecastResult RecastFailure(std::string error) {
    RecastResult result;
    result.error = std::move(error);
    return result;
}

// Returns null if any step fails. The conditions short-circuit, so a failed allocation is never
// dereferenced.
Heightfield Rasterise(rcContext& ctx, const rcConfig& cfg, const TriangleSoup& soup) {
    Heightfield solid(rcAllocHeightfield(), rcFreeHeightField);
    const int vertexCount = static_cast<int>(soup.vertices.size() / 3);
    const int triangleCount = static_cast<int>(soup.areas.size());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                             cfg.ch) ||
        !rcRasterizeTriangles(&ctx, soup.vertices.data(), vertexCount, soup.indices.data(),
                              soup.areas.data(), triangleCount, *solid, cfg.walkableClimb)) {
        return {nullptr, rcFreeHeightField};
    }
    // This filter only makes spans walkable, such as kerbs within climbing height, while the next
    // two only take that away, so it runs first and its results are judged as well. It can revive
    // the top of a low box, which MarkObstacleVolumes clears again later.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    return solid;
}

CompactHeightfield Partition(rcContext& ctx, const rcConfig& cfg, const NavBuildInput& in,
                             rcHeightfield& solid) {
    CompactHeightfield chf(rcAllocCompactHeightfield(), rcFreeCompactHeightfield);
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, solid, *chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        return {nullptr, rcFreeCompactHeightfield};
    }
    // Comes after the erosion because the footprints are already grown by the agent radius;
    // eroding afterwards would keep cars away by a second radius. It comes before the regions
    // because those are built from the final areas.
    MarkObstacleVolumes(ctx, in, *chf);
    // rcBuildRegions reads the distance field, so the field must be built first.
    if (!rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return {nullptr, rcFreeCompactHeightfield};
    }
    return chf;
}

RecastResult RunRecast(const NavBuildInput& in, const rcConfig& cfg) {
    // False switches off Recast's own logging and timers; failures are reported through the result
    // instead.
    rcContext ctx(false);
    Heightfield solid = Rasterise(ctx, cfg, MakeSoup(in));
    if (!solid) return RecastFailure("Recast could not rasterise the surfaces");
    CompactHeightfield chf = Partition(ctx, cfg, in, *solid);
    // The compact heightfield has replaced the voxels, so their memory is released before the
    // later stages allocate theirs.
    solid.reset();
    if (!chf) return RecastFailure("Recast could not partition the walkable area");
    ContourSet contours(rcAllocContourSet(), rcFreeContourSet);
    if (!contours ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        return RecastFailure("Recast could not trace the walkable outlines");
    }
    RecastResult result;
    result.poly.reset(rcAllocPolyMesh());
    if (!result.poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *result.poly)) {
        return RecastFailure("Recast could not build polygons (too many vertices for one tile?)");
    }
    // Recast counts an empty mesh as success. Catching it here gives the user a reason, where
    // Detour would just refuse the data.
    if (result.poly->npolys == 0) {
        return RecastFailure(
            "no drivable area: surfaces too steep, too cramped or covered by obstacles");
    }
    // Heights are sampled from the compact heightfield, which therefore has to live until this
    // point.
    result.detail.reset(rcAllocPolyMeshDetail());
    if (!result.detail || !rcBuildPolyMeshDetail(&ctx, *result.poly, *chf, cfg.detailSampleDist,
                                                 cfg.detailSampleMaxError, *result.detail)) {
        return RecastFailure("Recast could not build the height detail");
    }
    return result;
}

DetourMesh MakeDetourMesh(const NavBuildInput& in, const rcConfig& cfg, rcPolyMesh& poly,
                          const rcPolyMeshDetail& detail) {
    // Recast leaves the flags for the caller to fill in. Without this loop the query filter would
    // reject the whole mesh.
    for (int i = 0; i < poly.npolys; ++i) {
        poly.flags[i] = poly.areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
    }
    // The parameters merely point into Recast's arrays. dtCreateNavMeshData copies them into one
    // block, so the Recast meshes may be freed afterwards.
    dtNavMeshCreateParams params{};
    params.verts = poly.verts;
    params.vertCount = poly.nverts;
    params.polys = poly.polys;
    params.polyFlags = poly.flags;
    params.polyAreas = poly.areas;
    params.polyCount = poly.npolys;
    params.nvp = poly.nvp;
    params.detailMeshes = detail.meshes;
    params.detailVerts = detail.verts;
    params.detailVertsCount = detail.nverts;
    params.detailTris = detail.tris;
    params.detailTriCount = detail.ntris;
    // Detour wants these three in metres, unlike the cell counts in cfg.
    params.walkableHeight = in.agentHeight;
    params.walkableRadius = in.agentRadius;
    params.walkableClimb = in.maxClimb;
    std::copy_n(poly.bmin, 3, params.bmin);
    std::copy_n(poly.bmax, 3, params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The bounding volume tree speeds up the box searches behind findNearestPoly.
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return {nullptr, dtFreeNavMesh};
    DetourMesh mesh(dtAllocNavMesh(), dtFreeNavMesh);
    // DT_TILE_FREE_DATA hands the block to the mesh once init succeeds. Until then it belongs to
    // this function, which is why the failure branch frees it.
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return {nullptr, dtFreeNavMesh};
    }
    return mesh;
}

}  // namespace

// The query keeps a raw pointer to the mesh. Members are destroyed in reverse order, so declaring
// the mesh first lets the query go before it.
struct NavMesh::Impl {
    DetourMesh mesh{nullptr, dtFreeNavMesh};
    DetourQuery query{nullptr, dtFreeNavMeshQuery};
    dtQueryFilter filter;
    // A rebuilt single-tile mesh hands out the same ids again, so ids alone cannot tell staleness.
    int generation = 0;

    // Always returns false so that Build can return it directly. The generation stays as it was,
    // since it counts successful builds; Ready tells callers that the mesh is gone.
    bool Fail(const std::string& reason, std::string* error) {
        query.reset();
        mesh.reset();
        Log::Line("NavMesh: build failed: " + reason);
        if (error) *error = reason;
        return false;
    }

    std::optional<NavSpot> Nearest(const Vec3& point,
                                   const std::array<float, 3>& halfExtents) const {
        NavSpot spot;
        // Finding nothing inside the box is still a success to Detour and shows only as polygon 0,
        // so both are tested. The caller must have checked Ready.
        if (dtStatusFailed(query->findNearestPoly(&point.x, halfExtents.data(), &filter, &spot.poly,
                                                  &spot.point.x)) ||
            spot.poly == 0) {
            return std::nullopt;
        }
        return spot;
    }

    // Leaves `outline` empty for an id the mesh never handed out.
    void Outline(NavPolyId poly, NavOutline& outline) const {
        // The id and generation are stored even if the lookup fails, so Slide does not repeat it
        // for the same bad id; a count of 0 sends it on to Detour's search.
        outline.poly = poly;
        outline.generation = generation;
        outline.count = 0;
        const dtMeshTile* tile = nullptr;
        const dtPoly* shape = nullptr;
        if (dtStatusFailed(mesh->getTileAndPolyByRef(poly, &tile, &shape))) return;
        outline.count = std::min<int>(shape->vertCount, DT_VERTS_PER_POLYGON);
        for (int i = 0; i < outline.count; ++i) {
            // The polygon holds indices into the tile's vertex array. Corner 2, for example, lands
            // in floats 6 to 8.
            std::copy_n(&tile->verts[3 * shape->verts[i]], 3, &outline.corners[3 * std::size_t(i)]);
        }
    }

    // Scratch for straight paths, kept so that per-step corner queries do not allocate.
    mutable std::vector<float> straight;

    void StraightPath(const Vec3& from, const Vec3& to, const std::vector<NavPolyId>& polys,
                      int maxPoints, std::vector<Vec3>& points) const {
        points.clear();
        straight.resize(3 * static_cast<std::size_t>(maxPoints));
        int found = 0;
        // Filling the buffer before reaching `to` still counts as success, so the points may stop
        // short of the goal. The two null arguments skip the per-point flags and polygon ids.
        if (dtStatusFailed(query->findStraightPath(&from.x, &to.x, polys.data(),
                                                   static_cast<int>(polys.size()), straight.data(),
                                                   nullptr, nullptr, &found, maxPoints))) {
            return;
        }
        for (int i = 0; i < found; ++i) {
            points.emplace_back(straight[3 * i], straight[3 * i + 1], straight[3 * i + 2]);
        }
    }
};

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {
    impl_->filter.setIncludeFlags(kWalkableFlag);
    impl_->filter.setExcludeFlags(0);
}

// Defined here because unique_ptr needs the complete Impl to delete it.
NavMesh::~NavMesh() = default;

bool NavMesh::Build(const NavBuildInput& input, std::string* error) {
    std::string reason = CheckSettings(input);
    if (reason.empty()) reason = CheckGeometry(input);
    if (!reason.empty()) return impl_->Fail(reason, error);
    // Safe to call only after both checks, since it divides by the cell sizes and indexes the
    // vertices.
    const rcConfig cfg = MakeConfig(input);
    reason = CheckGrid(cfg);
    if (!reason.empty()) return impl_->Fail(reason, error);

    RecastResult recast = RunRecast(input, cfg);
    if (!recast.error.empty()) return impl_->Fail(recast.error, error);
    DetourMesh mesh = MakeDetourMesh(input, cfg, *recast.poly, *recast.detail);
    if (!mesh) return impl_->Fail("Detour could not create the mesh data", error);
    DetourQuery query(dtAllocNavMeshQuery(), dtFreeNavMeshQuery);
    // The query stores the mesh's address. Moving the unique_ptr below does not move the mesh
    // itself, so that address stays good.
    if (!query || dtStatusFailed(query->init(mesh.get(), kSearchNodes))) {
        return impl_->Fail("Detour could not set up path queries", error);
    }
    // The query is replaced before the mesh, so the old query never points at a mesh already
    // freed.
    impl_->query = std::move(query);
    impl_->mesh = std::move(mesh);
    ++impl_->generation;
    return true;
}

bool NavMesh::Ready() const {
    // Mesh and query are set and reset together, so testing one covers both.
    return impl_->query != nullptr;
}

int NavMesh::Generation() const {
    return impl_->generation;
}

std::optional<NavSpot> NavMesh::Locate(Vec3 point) const {
    if (!Ready() || !glm::all(glm::isfinite(point))) return std::nullopt;
    // Nearly every point asked about lies on the mesh or next to it. A small box finds that
    // cheaply, and a polygon found within its half size is the nearest the big box would find.
    if (auto near = impl_->Nearest(point, kNearHalfExtents);
        near && glm::distance(near->point, point) <= kNearHalfExtents[0]) {
        return near;
    }
    // A hit 1.9 m off along both x and z is 2.69 m away. Floor 2.3 m straight along x would be
    // nearer yet lies outside the small box, so such a hit needs the wide search too.
    return impl_->Nearest(point, kSnapHalfExtents);
}

std::optional<Vec3> NavMesh::NearestPoint(Vec3 point) const {
    const std::optional<NavSpot> spot = Locate(point);
    if (!spot) return std::nullopt;
    return spot->point;
}

bool NavMesh::Route(const NavSpot& from, NavSpot& reached, std::vector<NavPolyId>& polys,
                    int maxPolys) const {
    polys.clear();
    // Also covers a mesh that is not built, because IsUsable checks Ready. Ids left from an
    // earlier build can pass, so callers compare Generation themselves.
    if (!IsUsable(from.poly) || !IsUsable(reached.poly)) return false;
    std::array<dtPolyRef, kMaxPathPolys> path{};
    int count = 0;
    // The limit is clamped to the buffer: 0 becomes 1 and 1000 becomes 512.
    const dtStatus status = impl_->query->findPath(from.poly, reached.poly, &from.point.x,
                                                   &reached.point.x, &impl_->filter, path.data(),
                                                   &count, std::clamp(maxPolys, 1, kMaxPathPolys));
    if (dtStatusFailed(status) || count == 0) return false;
    polys.assign(path.begin(), path.begin() + count);
    // A goal that is cut off, or a path cut short by the limit, still succeeds but ends in another
    // polygon. The goal is then moved to the closest point of that last polygon.
    if (polys.back() != reached.poly) {
        const Vec3 wanted = reached.point;
        reached.poly = polys.back();
        impl_->query->closestPointOnPoly(reached.poly, &wanted.x, &reached.point.x, nullptr);
    }
    return true;
}

NavSpot NavMesh::Slide(const NavSpot& from, Vec3 to, std::vector<NavPolyId>& visited) const {
    // A fresh outline has generation -1, which no mesh ever has, so the corners are looked up on
    // each call.
    NavOutline outline;
    return Slide(from, to, visited, outline);
}

NavSpot NavMesh::Slide(const NavSpot& from, Vec3 to, std::vector<NavPolyId>& visited,
                       NavOutline& outline) const {
    // Cleared before the early returns, so an empty list tells the caller that the spot did not
    // move.
    visited.clear();
    // Detour itself refuses an id it never handed out; checking it here too cost as much again.
    if (!Ready() || !glm::all(glm::isfinite(to))) return from;
    // Most steps a car stays inside its polygon. Detour's search would stop at once there with
    // this very answer, but only after setting up a whole search for it.
    if (outline.poly != from.poly || outline.generation != impl_->generation)
        impl_->Outline(from.poly, outline);
    // The test ignores height, which is why `to` can be returned as it is, y included.
    if (outline.count > 0 && dtPointInPolygon(&to.x, outline.corners.data(), outline.count)) {
        visited.assign(1, from.poly);
        return {from.poly, to};
    }
    std::array<dtPolyRef, kMaxSlideVisits> crossed{};
    int count = 0;
    NavSpot result = from;
    if (dtStatusFailed(impl_->query->moveAlongSurface(from.poly, &from.point.x, &to.x,
                                                      &impl_->filter, &result.point.x,
                                                      crossed.data(), &count, kMaxSlideVisits)) ||
        count == 0) {
        return from;
    }
    visited.assign(crossed.begin(), crossed.begin() + count);
    result.poly = visited.back();
    return result;
}

bool NavMesh::Corners(Vec3 from, Vec3 to, const std::vector<NavPolyId>& polys, int maxCorners,
                      std::vector<Vec3>& corners) const {
    corners.clear();
    if (!Ready() || polys.empty() || maxCorners <= 0) return false;
    // One extra point is requested because the start takes a place: for 3 corners it asks for 4
    // and drops the first.
    impl_->StraightPath(from, to, polys, maxCorners + 1, corners);
    // A single point is both start and end: the car is there, and that is still where to go.
    if (corners.size() > 1) corners.erase(corners.begin());
    return !corners.empty();
}

bool NavMesh::FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const {
    corners.clear();
    const std::optional<NavSpot> start = Locate(from);
    std::optional<NavSpot> end = Locate(to);
    std::vector<NavPolyId> polys;
    // Route may move `end` to the nearest reachable spot, so the straight path below must use its
    // point and not `to`.
    if (!start || !end || !Route(*start, *end, polys, kMaxPathPolys)) return false;
    // A straight path never has more corners than the polygons it crosses, plus its two ends.
    impl_->StraightPath(start->point, end->point, polys, static_cast<int>(polys.size()) + 2,
                        corners);
    return !corners.empty();
}

bool NavMesh::IsUsable(NavPolyId poly) const {
    // Ready is tested before the query is dereferenced; the filter then also rejects polygons
    // without the walkable flag.
    return poly != 0 && Ready() && impl_->query->isValidPolyRef(poly, &impl_->filter);
}

}  // namespace wf
