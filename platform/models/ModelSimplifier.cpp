#include "platform/models/ModelSimplifier.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <cmath>

namespace wf {

namespace {

// How far (a share of the mesh's size) the careful pass may move the surface before the rough
// one takes over to meet the budget.
constexpr float kCarefulError = 0.04f;
constexpr float kRoughError = 1.0f;

// Corners that share a place and a colour become one, so that the simplifier sees the surface
// as connected where only the flat normals had split it.
struct Weld {
    Vec3 position;
    Vec3 tint;
};

struct Welded {
    std::vector<Weld> vertices;
    std::vector<std::uint32_t> indices;
    /// Per welded corner, the sum of the normals the mesh gave it: which way is out there.
    std::vector<Vec3> outwards;
};

Welded WeldCorners(const ModelMesh& mesh) {
    std::vector<Weld> corners(mesh.vertices.size());
    for (std::size_t i = 0; i < corners.size(); ++i)
        corners[i] = {mesh.vertices[i].position, mesh.vertices[i].tint};
    std::vector<unsigned int> remap(corners.size());
    const std::size_t unique =
        meshopt_generateVertexRemap(remap.data(), mesh.indices.data(), mesh.indices.size(),
                                    corners.data(), corners.size(), sizeof(Weld));
    Welded out;
    out.vertices.resize(unique);
    out.indices.resize(mesh.indices.size());
    meshopt_remapVertexBuffer(out.vertices.data(), corners.data(), corners.size(), sizeof(Weld),
                              remap.data());
    meshopt_remapIndexBuffer(out.indices.data(), mesh.indices.data(), mesh.indices.size(),
                             remap.data());
    out.outwards.assign(unique, Vec3{0.0f});
    for (std::size_t i = 0; i < corners.size(); ++i)
        out.outwards[remap[i]] += mesh.vertices[i].normal;
    return out;
}

ModelMesh FlatShaded(const Welded& welded, const std::vector<std::uint32_t>& indices) {
    ModelMesh out;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const Weld* a = &welded.vertices[indices[t]];
        const Weld* b = &welded.vertices[indices[t + 1]];
        const Weld* c = &welded.vertices[indices[t + 2]];
        Vec3 n = glm::cross(b->position - a->position, c->position - a->position);
        if (glm::length(n) <= 1e-10f) continue;
        // The rough pass can fold a triangle over; turn it back to face out where its corners did.
        const Vec3 outwards = welded.outwards[indices[t]] + welded.outwards[indices[t + 1]] +
                              welded.outwards[indices[t + 2]];
        if (glm::dot(n, outwards) < 0.0f) {
            std::swap(b, c);
            n = -n;
        }
        const Vec3 normal = glm::normalize(n);
        for (const Weld* corner : {a, b, c}) {
            out.indices.push_back(static_cast<std::uint32_t>(out.vertices.size()));
            out.vertices.push_back({corner->position, normal, corner->tint});
        }
    }
    return out;
}

}  // namespace

ModelMesh ModelSimplifier::Simplify(const ModelMesh& mesh, float share) {
    if (mesh.indices.empty()) return {};
    const Welded welded = WeldCorners(mesh);
    const std::size_t triangles = mesh.TriangleCount();
    const auto wanted = static_cast<std::size_t>(
        std::floor(static_cast<float>(triangles) * std::clamp(share, 0.0f, 1.0f)));
    const std::size_t target = std::max<std::size_t>(wanted, 1) * 3;
    const float* positions = &welded.vertices[0].position.x;
    std::vector<std::uint32_t> indices(welded.indices.size());
    std::size_t count =
        meshopt_simplify(indices.data(), welded.indices.data(), welded.indices.size(), positions,
                         welded.vertices.size(), sizeof(Weld), target, kCarefulError, 0, nullptr);
    if (count > target) {
        count = meshopt_simplifySloppy(indices.data(), welded.indices.data(), welded.indices.size(),
                                       positions, welded.vertices.size(), sizeof(Weld), target,
                                       kRoughError, nullptr);
    }
    // The rough pass may take everything away from a tiny mesh: keep its first triangle then.
    if (count == 0) {
        count = 3;
        std::copy_n(welded.indices.begin(), 3, indices.begin());
    }
    indices.resize(count);
    return FlatShaded(welded, indices);
}

}  // namespace wf
