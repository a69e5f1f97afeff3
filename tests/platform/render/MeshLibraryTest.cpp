/*
 * Builds the unit meshes as plain triangle lists and judges them by geometry alone: extent,
 * normals, winding and enclosed volume. BoundsOf and SignedVolume boil a list down to numbers,
 * which one parameterised test compares with a table of kinds and levels of roundness. Separate
 * tests pin what the table cannot show, namely which way the plane faces and the ramp rises. The
 * last one checks that an indexed model mesh unrolls into the same kind of list.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/MeshLibrary.h"

namespace wf {
namespace {

// Starts inside out, so the first vertex replaces both corners. An empty list leaves min above
// max.
struct Bounds {
    Vec3 min{1e9f};
    Vec3 max{-1e9f};
};

Bounds BoundsOf(const std::vector<MeshVertex>& vertices) {
    Bounds b;
    for (const MeshVertex& v : vertices) {
        b.min = glm::min(b.min, v.position);
        b.max = glm::max(b.max, v.position);
    }
    return b;
}

// Divergence theorem: sums to the enclosed volume only if every face points outwards and the
// surface is closed.
float SignedVolume(const std::vector<MeshVertex>& vertices) {
    float volume = 0.0f;
    // Each triangle and the origin span a tetrahedron with the signed volume a · (b × c) / 6. On
    // the unit box a face of area 1 lies 0.5 from the origin and adds 1/6, so six faces make 1.
    // One face turned inwards would subtract its share and leave 0.67.
    for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
        volume += glm::dot(vertices[i].position,
                           glm::cross(vertices[i + 1].position, vertices[i + 2].position)) /
                  6.0f;
    }
    return volume;
}

struct Case {
    MeshKind kind;
    const char* name;
    Vec3 min;
    Vec3 max;
    float volume;  // 0 for the open plane
    float volumeTolerance;
    // Stands last with a default, so a row that leaves it out gets the full roundness.
    int roundSegments = MeshLibrary::kRoundSegments;
};

class MeshShapes : public testing::TestWithParam<Case> {};

TEST_P(MeshShapes, HaveTheDocumentedSizeAndFaceOutwards) {
    const Case& c = GetParam();
    const std::vector<MeshVertex> vertices = MeshLibrary::Build(c.kind, c.roundSegments);
    ASSERT_FALSE(vertices.empty());
    // Fatal, because the loops below read i + 1 and i + 2 without a further check.
    ASSERT_EQ(vertices.size() % 3, 0u);
    const Bounds b = BoundsOf(vertices);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(b.min[axis], c.min[axis], 1e-4f) << c.name << " axis " << axis;
        EXPECT_NEAR(b.max[axis], c.max[axis], 1e-4f) << c.name << " axis " << axis;
    }
    for (std::size_t i = 0; i < vertices.size(); i += 3) {
        const Vec3 n = vertices[i].normal;
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
        // flat shading: the three corners share the face's normal, which matches the winding
        EXPECT_EQ(n, vertices[i + 1].normal);
        EXPECT_EQ(n, vertices[i + 2].normal);
        // The cross product of two edges points to the side from which the corners run
        // counterclockwise. Its length is twice the triangle's area, so a triangle without area
        // gives 0 and fails too.
        const Vec3 wound = glm::cross(vertices[i + 1].position - vertices[i].position,
                                      vertices[i + 2].position - vertices[i].position);
        EXPECT_GT(glm::dot(wound, n), 0.0f) << c.name << " triangle " << i / 3;
    }
    if (c.volume > 0.0f) {
        EXPECT_NEAR(SignedVolume(vertices), c.volume, c.volumeTolerance) << c.name;
    }
}

constexpr float kPi = 3.14159265f;
INSTANTIATE_TEST_SUITE_P(
    AllKinds, MeshShapes,
    testing::Values(
        Case{MeshKind::Box, "box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 1.0f, 1e-4f},
        // a 20-sided prism holds a little less than the round cylinder
        Case{MeshKind::Cylinder,
             "cylinder",
             {-0.5f, -0.5f, -0.5f},
             {0.5f, 0.5f, 0.5f},
             kPi * 0.25f,
             0.02f},
        Case{MeshKind::Plane, "plane", {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}, 0.0f, 0.0f},
        Case{MeshKind::Ramp, "ramp", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 0.5f, 1e-4f},
        Case{MeshKind::Sphere,
             "sphere",
             {-0.5f, -0.5f, -0.5f},
             {0.5f, 0.5f, 0.5f},
             4.0f / 3.0f * kPi * 0.125f,
             0.03f},
        // the shadows' coarser round meshes fill the same box and stay closed and outward
        Case{MeshKind::Cylinder,
             "shadow_cylinder",
             {-0.5f, -0.5f, -0.5f},
             {0.5f, 0.5f, 0.5f},
             0.75f,
             1e-3f,
             MeshLibrary::kShadowRoundSegments},
        Case{MeshKind::Sphere,
             "shadow_sphere",
             {-0.5f, -0.5f, -0.5f},
             {0.5f, 0.5f, 0.5f},
             4.0f / 3.0f * kPi * 0.125f,
             0.1f,
             MeshLibrary::kShadowRoundSegments}),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// The table only proves that normals and winding agree, which a plane facing down would pass as
// well.
TEST(MeshLibrary, PlaneFacesUp) {
    for (const MeshVertex& v : MeshLibrary::Build(MeshKind::Plane))
        EXPECT_EQ(v.normal, (Vec3{0, 1, 0}));
}

TEST(MeshLibrary, RampRisesTowardsPositiveZ) {
    // The top edge is at the +z end, and nothing is high at the -z end.
    for (const MeshVertex& v : MeshLibrary::Build(MeshKind::Ramp)) {
        if (v.position.z < 0.0f) {
            EXPECT_NEAR(v.position.y, -0.5f, 1e-5f);
        }
    }
    bool foundSlope = false;
    for (const MeshVertex& v : MeshLibrary::Build(MeshKind::Ramp)) {
        // A 45 degree slope has the normal (0, 0.71, -0.71). Asking for both parts rules out the
        // flat bottom and the upright faces, which have one of them at most.
        if (v.normal.y > 0.1f && v.normal.z < -0.1f) foundSlope = true;  // leans back towards -z
    }
    EXPECT_TRUE(foundSlope);
}

TEST(MeshLibraryModels, AModelMeshBecomesATriangleListKeepingEachCornersNormalAndPaint) {
    ModelMesh mesh;
    mesh.vertices = {{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}},
                     {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                     {{0, 1, 0}, {0, 0, 1}, {0, 0, 1}},
                     {{1, 1, 0}, {0, 0, 1}, {1, 1, 1}}};
    // Two triangles share corners 1 and 2, so four vertices unroll into six. Entry 3 of the list,
    // for one, must be a copy of vertex 2.
    mesh.indices = {0, 1, 2, 2, 1, 3};
    const std::vector<MeshVertex> list = MeshLibrary::Build(mesh);
    ASSERT_EQ(list.size(), 6u);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ModelVertex& from = mesh.vertices[mesh.indices[i]];
        EXPECT_EQ(list[i].position, from.position) << i;
        EXPECT_EQ(list[i].normal, from.normal) << i;
        EXPECT_EQ(list[i].tint, from.tint) << i;
    }
    // The unit meshes draw in the instance's colour alone.
    for (const MeshVertex& v : MeshLibrary::Build(MeshKind::Box)) ASSERT_EQ(v.tint, Vec3{1.0f});
}

}  // namespace
}  // namespace wf
