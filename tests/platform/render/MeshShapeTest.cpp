/*
 * Compares the vertex and index counts that MeshShape reports with the triangle lists MeshLibrary
 * builds, so a change to one without the other fails. The index count is the length of the list,
 * and the vertex count is what remains once equal corners are merged.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/MeshLibrary.h"
#include "platform/visual/MeshShape.h"

namespace wf::test {
namespace {

// The normal counts as well as the place, so a box corner stays three vertices, one per face: 24
// in all, not 8. Tint is left out.
bool Same(const MeshVertex& a, const MeshVertex& b) {
    return glm::distance(a.position, b.position) < 1e-5f &&
           glm::distance(a.normal, b.normal) < 1e-3f;
}

/// Corners of the renderer's triangle list that differ in place or face: an indexed mesh's
/// vertices.
int DistinctCorners(const std::vector<MeshVertex>& corners) {
    std::vector<MeshVertex> distinct;
    for (const MeshVertex& c : corners) {
        bool seen = false;
        for (const MeshVertex& d : distinct) seen = seen || Same(c, d);
        if (!seen) distinct.push_back(c);
    }
    return static_cast<int>(distinct.size());
}

TEST(MeshShapeTest, EveryKindCountsWhatTheRendererDraws) {
    for (int kind = 0; kind < kMeshKindCount; ++kind) {
        const std::vector<MeshVertex> corners = MeshLibrary::Build(static_cast<MeshKind>(kind));
        const std::optional<MeshShape> shape = MeshShape::Of(kind);
        // Fatal, because the next lines dereference the optional.
        ASSERT_TRUE(shape.has_value()) << "kind " << kind;
        EXPECT_EQ(shape->indices, static_cast<int>(corners.size())) << "kind " << kind;
        EXPECT_EQ(shape->vertices, DistinctCorners(corners)) << "kind " << kind;
    }
    // kMeshKindCount is the first number past the last kind, so this and -1 test both ends of the
    // range.
    EXPECT_FALSE(MeshShape::Of(kMeshKindCount).has_value());
    EXPECT_FALSE(MeshShape::Of(-1).has_value());
}

}  // namespace
}  // namespace wf::test
