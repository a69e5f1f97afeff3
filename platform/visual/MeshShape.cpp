#include "platform/visual/MeshShape.h"

#include <array>

namespace wf {

namespace {
// Box, cylinder (20 sides), plane, ramp, sphere (10 stacks of 20 slices), in MeshHolder::Kind
// order.
constexpr std::array<MeshShape, 5> kShapes{{{24, 36}, {122, 240}, {4, 6}, {18, 24}, {760, 1080}}};
}  // namespace

std::optional<MeshShape> MeshShape::Of(int kind) {
    if (kind < 0 || kind >= static_cast<int>(kShapes.size())) return std::nullopt;
    return kShapes[static_cast<std::size_t>(kind)];
}

}  // namespace wf
