/*
 * Builds small navigation inputs and measures paths against them. Floors and quads feed the mesh
 * input, while the footprint checks work on x and z alone, so height plays no part in a hit.
 */
#include "tests/support/TestArenas.h"

#include <algorithm>
#include <cmath>

namespace wf::test {

NavBuildInput Floor(float halfSize) {
    NavBuildInput input;
    // This corner order makes both triangles' normals point up (+y).
    AddQuad(input, {-halfSize, 0, -halfSize}, {-halfSize, 0, halfSize}, {halfSize, 0, halfSize},
            {halfSize, 0, -halfSize});
    return input;
}

void AddQuad(NavBuildInput& input, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    // Indices count from the vertices already present: a second quad has base 4 and adds 4, 5, 6
    // and 4, 6, 7.
    const int base = static_cast<int>(input.vertices.size());
    input.vertices.insert(input.vertices.end(), {a, b, c, d});
    input.indices.insert(input.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

NavBuildInput FloorWithCentreBox() {
    NavBuildInput input = Floor(50.0f);
    input.obstacles.push_back({{0.0f, 2.0f, 0.0f}, {10.0f, 2.0f, 10.0f}, 0.0f});
    return input;
}

bool InFootprint(const NavObstacle& box, Vec3 p, float margin) {
    // Into the box's own frame: undo its yaw, which turns +z towards +x.
    const float yaw = glm::radians(box.yawDegrees);
    const float dx = p.x - box.centre.x;
    const float dz = p.z - box.centre.z;
    // With yaw 90, an offset of dx = 5, dz = 0 becomes localX = 0, localZ = 5.
    const float localX = dx * std::cos(yaw) - dz * std::sin(yaw);
    const float localZ = dx * std::sin(yaw) + dz * std::cos(yaw);
    return std::abs(localX) < box.halfExtents.x + margin &&
           std::abs(localZ) < box.halfExtents.z + margin;
}

bool CrossesFootprint(const NavObstacle& box, Vec3 a, Vec3 b) {
    // At least one step, so equal endpoints don't divide by zero.
    const int steps = std::max(1, static_cast<int>(glm::length(b - a) / 0.05f));
    for (int i = 0; i <= steps; ++i) {
        if (InFootprint(box, a + (b - a) * (static_cast<float>(i) / steps))) return true;
    }
    return false;
}

float PolylineLength(const std::vector<Vec3>& points) {
    float length = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i)
        length += glm::length(points[i] - points[i - 1]);
    return length;
}

}  // namespace wf::test
