/*
 * Estimates screen coverage by casting one ray through the centre of each grid cell and counting
 * those that meet the box. It keeps no state, and every call walks all 48 x 27 = 1296 cells.
 */
#include "platform/vehicles/ScreenCover.h"

#include <cmath>

#include "platform/vehicles/CarBox.h"

namespace wf {

float ScreenCover::Share(const Lens& lens, const CarBox& box) {
    const Vec3 forward = lens.rotation * Vec3{0.0f, 0.0f, 1.0f};
    const Vec3 right = lens.rotation * Vec3{1.0f, 0.0f, 0.0f};
    const Vec3 up = lens.rotation * Vec3{0.0f, 1.0f, 0.0f};
    const float halfHeight = std::tan(glm::radians(lens.fovDegrees) * 0.5f);
    const float halfWidth = halfHeight * lens.aspect;
    int covered = 0;
    for (int row = 0; row < kRows; ++row) {
        const float y = 1.0f - 2.0f * (static_cast<float>(row) + 0.5f) / kRows;
        for (int column = 0; column < kColumns; ++column) {
            const float x = 2.0f * (static_cast<float>(column) + 0.5f) / kColumns - 1.0f;
            const Vec3 ray = forward + right * (x * halfWidth) + up * (y * halfHeight);
            const float length = glm::length(ray);
            // The ray's forward part is exactly 1, so its length is also the ratio of slanted
            // distance to depth.
            const Vec3 direction = ray / length;
            // The near plane lies at `nearPlane` along the view axis: further along a slanted ray.
            const float pastNear = lens.nearPlane * length;
            const auto entry = box.RayEntry(lens.position, direction, 0.0f);
            // Testing the exit rather than the entry keeps a box that straddles the near plane
            // counted.
            if (entry && box.RayExit(lens.position, direction, 0.0f) >= pastNear) ++covered;
        }
    }
    return static_cast<float>(covered) / static_cast<float>(kColumns * kRows);
}

}  // namespace wf
