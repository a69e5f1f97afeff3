#pragma once

#include "platform/vehicles/NavMesh.h"

namespace wf::test {

/// A square floor at y = 0, `halfSize` metres from the centre to each edge.
NavBuildInput Floor(float halfSize);

/// Adds a floor-level quad; corners go round the edge in order.
void AddQuad(NavBuildInput& input, Vec3 a, Vec3 b, Vec3 c, Vec3 d);

/// The arena most tests share: a 100 m floor with a 20 m x 4 m x 20 m box in the middle.
NavBuildInput FloorWithCentreBox();

/// True when `p` is within the footprint of `box` grown by `margin` metres, seen from above.
bool InFootprint(const NavObstacle& box, Vec3 p, float margin = 0.0f);

/// True when the segment from `a` to `b` passes over the footprint of `box`, sampled every 5 cm.
bool CrossesFootprint(const NavObstacle& box, Vec3 a, Vec3 b);

/// Sum of the straight pieces between consecutive points.
float PolylineLength(const std::vector<Vec3>& points);

}  // namespace wf::test
