#include "platform/vehicles/NavCorridor.h"

#include <algorithm>

namespace wf {

namespace {

// Enough for any way across a 120 m arena; a longer corridor is dropped and planned afresh.
constexpr int kMaxCorridorPolys = 256;
constexpr float kCornersMove = 2.0f;
// Metres, seen from above, within which a held spot stands for the point a plan starts from.
constexpr float kHeldSpot = 0.1f;

// Index in `visited` of the last occurrence of `poly`, or -1.
int LastVisit(const std::vector<NavPolyId>& visited, NavPolyId poly) {
    const auto hit = std::find(visited.rbegin(), visited.rend(), poly);
    return hit == visited.rend() ? -1 : static_cast<int>(visited.rend() - hit) - 1;
}

// `visited` runs from the old first polygon to the one the car is in now. The corridor resumes
// at the furthest of its polygons the car crossed, which also drops loops and takes shortcuts.
void MergeStartMoved(std::vector<NavPolyId>& path, const std::vector<NavPolyId>& visited) {
    for (int i = static_cast<int>(path.size()) - 1; i >= 0; --i) {
        const int j = LastVisit(visited, path[i]);
        if (j < 0) continue;
        path.erase(path.begin(), path.begin() + i);
        path.insert(path.begin(), visited.rbegin(), visited.rend() - (j + 1));
        return;
    }
}

// `visited` runs from the old last polygon to the one the target is in now. The corridor is cut
// at its earliest polygon the target crossed, so a target coming back shortens it.
void MergeEndMoved(std::vector<NavPolyId>& path, const std::vector<NavPolyId>& visited) {
    for (std::size_t i = 0; i < path.size(); ++i) {
        const int j = LastVisit(visited, path[i]);
        if (j < 0) continue;
        path.resize(i + 1);
        path.insert(path.end(), visited.begin() + (j + 1), visited.end());
        return;
    }
}

}  // namespace

NavCorridor::NavCorridor(const NavMesh* mesh) : mesh_(mesh) {}

bool NavCorridor::Plan(Vec3 from, Vec3 to) {
    if (!mesh_) return false;
    const std::optional<NavSpot> start = Held(start_, from, startOutline_);
    const std::optional<NavSpot> end = Held(end_, to, endOutline_);
    Reset();
    if (!start || !end) return false;
    start_ = *start;
    end_ = *end;
    startAim_ = from;
    endAim_ = to;
    if (!mesh_->Route(start_, end_, polys_, kMaxCorridorPolys)) return false;
    generation_ = mesh_->Generation();
    return true;
}

// A replan mostly starts near where the corridor already is: the spot it holds there, or a slide
// from it that gets all the way, saves a search of the mesh.
std::optional<NavSpot> NavCorridor::Held(const NavSpot& spot, Vec3 point, NavOutline& outline) {
    if (!Valid()) return mesh_->Locate(point);
    if (FlatDistance(spot.point, point) < kHeldSpot) return spot;
    const NavSpot slid = mesh_->Slide(spot, point, visited_, outline);
    if (!visited_.empty() && FlatDistance(slid.point, point) < kHeldSpot) return slid;
    return mesh_->Locate(point);
}

void NavCorridor::Follow(Vec3 position, Vec3 target) {
    if (!Valid()) return;
    // Sliding again towards the same point finds the same spot: a parked car or a capture point
    // waiting for cars costs nothing.
    if (position != startAim_) MoveStart(position);
    if (Valid() && target != endAim_) MoveEnd(target);
}

void NavCorridor::MoveStart(Vec3 position) {
    startAim_ = position;
    start_ = mesh_->Slide(start_, position, visited_, startOutline_);
    if (visited_.empty()) return Reset();
    // Still in the first polygon: nothing to merge, as a corridor never holds a polygon twice.
    if (visited_.size() == 1 && visited_.front() == polys_.front()) return;
    MergeStartMoved(polys_, visited_);
    if (polys_.size() > static_cast<std::size_t>(kMaxCorridorPolys)) Reset();
}

void NavCorridor::MoveEnd(Vec3 target) {
    endAim_ = target;
    end_ = mesh_->Slide(end_, target, visited_, endOutline_);
    if (visited_.empty()) return Reset();
    if (visited_.size() == 1 && visited_.front() == polys_.back()) return;
    MergeEndMoved(polys_, visited_);
    if (polys_.size() > static_cast<std::size_t>(kMaxCorridorPolys)) Reset();
}

const std::vector<Vec3>& NavCorridor::Corners(int maxCorners) {
    static const std::vector<Vec3> none;
    if (!Valid()) return none;
    if (CornersStale(maxCorners)) {
        mesh_->Corners(start_.point, end_.point, polys_, maxCorners, kept_.corners);
        kept_.polys = polys_;
        kept_.start = start_.point;
        kept_.end = end_.point;
        kept_.maxCorners = maxCorners;
    } else if (!kept_.corners.empty() && kept_.corners.back() == kept_.lastEnd) {
        kept_.corners.back() = end_.point;
    }
    kept_.lastEnd = end_.point;
    return kept_.corners;
}

bool NavCorridor::CornersStale(int maxCorners) const {
    return maxCorners != kept_.maxCorners || polys_ != kept_.polys ||
           FlatDistance(start_.point, kept_.start) >= kCornersMove ||
           FlatDistance(end_.point, kept_.end) >= kCornersMove;
}

bool NavCorridor::Valid() const {
    return mesh_ && !polys_.empty() && generation_ == mesh_->Generation() && mesh_->Ready();
}

void NavCorridor::Reset() {
    polys_.clear();
    kept_.polys.clear();
    generation_ = -1;
}

}  // namespace wf
