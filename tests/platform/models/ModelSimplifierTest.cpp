/*
 * Builds a two-coloured sphere, simplifies it to several shares of its triangles and checks the
 * outcome: how many triangles are left, which way they face, and whether their colours survive.
 * The same limits on the count are then applied to the pieces of a shipped car, whose shapes are
 * less regular. An empty mesh is tried last.
 */
#include "platform/models/ModelSimplifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "platform/models/ModelFile.h"

namespace wf {
namespace {

// A flat-shaded sphere of 2 * stacks * slices triangles, its upper half painted red and its
// lower half blue, every corner split as a model file holds it.
ModelMesh Sphere(int stacks, int slices) {
    // Gives the point on the unit sphere at a grid position. Stack 0 is the pole at +y and the
    // last stack is the pole at -y.
    const auto at = [&](int stack, int slice) {
        const float polar = 3.14159265f * static_cast<float>(stack) / static_cast<float>(stacks);
        const float around = 6.2831853f * static_cast<float>(slice) / static_cast<float>(slices);
        return Vec3{std::sin(polar) * std::cos(around), std::cos(polar),
                    std::sin(polar) * std::sin(around)};
    };
    ModelMesh mesh;
    const auto add = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 tint) {
        Vec3 n = glm::cross(b - a, c - a);
        // The sphere is centred on the origin, so the sum of the corners points outwards. A
        // triangle facing inwards gets two corners swapped, and its normal is negated along with
        // them so that winding and normal still agree.
        if (glm::dot(n, a + b + c) < 0.0f) {
            std::swap(b, c);
            n = -n;
        }
        for (const Vec3& p : {a, b, c}) {
            mesh.indices.push_back(static_cast<std::uint32_t>(mesh.vertices.size()));
            // At the +y pole a grid cell's first triangle has two corners in the same place and so
            // no area. Normalizing its zero normal would give NaN, so it gets straight up instead.
            mesh.vertices.push_back(
                {p, glm::length(n) > 0.0f ? glm::normalize(n) : Vec3{0, 1, 0}, tint});
        }
    };
    for (int s = 0; s < stacks; ++s) {
        // With 24 stacks, 0 to 11 are red and 12 to 23 are blue, so the colours meet along a clean
        // edge with no blended vertices.
        const Vec3 tint = s < stacks / 2 ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
        for (int k = 0; k < slices; ++k) {
            add(at(s, k), at(s, k + 1), at(s + 1, k + 1), tint);
            add(at(s, k), at(s + 1, k + 1), at(s + 1, k), tint);
        }
    }
    return mesh;
}

struct Level {
    float share;
    /// Bounds on the triangles kept, as shares of the original.
    float atLeast;
    // The test sphere has 2 * 24 * 32 = 1536 triangles, so a range of 0.1 to 0.2 means 154 to 307
    // of them.
    float atMost;
};

class SimplifiedSphere : public ::testing::TestWithParam<Level> {};

TEST_P(SimplifiedSphere, KeepsAboutItsShareOfTrianglesFacingOutInItsColours) {
    const ModelMesh sphere = Sphere(24, 32);
    const std::size_t before = sphere.TriangleCount();
    const ModelMesh simple = ModelSimplifier::Simplify(sphere, GetParam().share);
    const float kept = static_cast<float>(simple.TriangleCount()) / static_cast<float>(before);
    EXPECT_GE(kept, GetParam().atLeast) << simple.TriangleCount() << " of " << before;
    EXPECT_LE(kept, GetParam().atMost) << simple.TriangleCount() << " of " << before;
    // The result needs an id of its own even at a share of 1, where it may look just like the
    // source.
    EXPECT_NE(simple.id, sphere.id);
    std::set<std::tuple<float, float, float>> tints;
    for (std::size_t t = 0; t < simple.indices.size(); t += 3) {
        const ModelVertex& a = simple.vertices[simple.indices[t]];
        const ModelVertex& b = simple.vertices[simple.indices[t + 1]];
        const ModelVertex& c = simple.vertices[simple.indices[t + 2]];
        // Flat: every corner carries its face's normal, and the face still points outwards.
        EXPECT_GT(glm::dot(a.normal, a.position + b.position + c.position), 0.0f);
        EXPECT_EQ(a.normal, b.normal);
        EXPECT_EQ(a.normal, c.normal);
        for (const ModelVertex* v : {&a, &b, &c}) {
            // The source vertices lie on the unit sphere, so a merged vertex may sit on or inside
            // it but must not stick out. The small margin is for rounding.
            ASSERT_LE(glm::length(v->position), 1.0f + 1e-4f);
            tints.insert({v->tint.x, v->tint.y, v->tint.z});
        }
    }
    // Tints are compared exactly. A blend of red and blue would show up as a third entry, and a
    // lost half would leave one.
    EXPECT_EQ(tints.size(), 2u) << "both colours survive";
}

// At a share of 1 the lower bound is 0.9, which leaves room for the triangles without area at the
// pole to be dropped: 32 of 1536 is about 2%.
INSTANTIATE_TEST_SUITE_P(Shares, SimplifiedSphere,
                         ::testing::Values(Level{1.0f, 0.9f, 1.0f}, Level{0.5f, 0.3f, 0.5f},
                                           Level{0.2f, 0.1f, 0.2f}, Level{0.05f, 0.02f, 0.05f}));

TEST(ModelSimplifier, ACommittedCarsPiecesComeDownToTheirLevelsShares) {
    const ModelFile file = ModelFile::Load(std::string(WF_ASSETS_DIR) + "/models/Mammoth.glb");
    for (const ModelNode& node : file.Nodes()) {
        const std::size_t full = node.mesh->TriangleCount();
        for (float share : {0.45f, 0.15f}) {
            const std::size_t kept = ModelSimplifier::Simplify(*node.mesh, share).TriangleCount();
            EXPECT_GE(kept, 1u) << node.name;
            // Small pieces need the floor of one triangle. A piece of 5 at a share of 0.15 may
            // keep 0.75, which no whole count but zero could meet, so it must keep exactly one.
            EXPECT_LE(static_cast<float>(kept), std::max(1.0f, share * static_cast<float>(full)))
                << node.name << " at " << share << ": " << kept << " of " << full;
        }
    }
}

// A share of zero triangles is still zero, and a mesh with no vertices or indices must get through
// without failing.
TEST(ModelSimplifier, NothingComesOfNothing) {
    EXPECT_EQ(ModelSimplifier::Simplify(ModelMesh{}, 0.5f).TriangleCount(), 0u);
}

}  // namespace
}  // namespace wf
