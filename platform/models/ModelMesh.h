#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace wf {

/// One corner of a model's triangle. Metres, in the frame of the node the mesh belongs to.
struct ModelVertex {
    Vec3 position{0.0f};
    /// Unit length, pointing out of the surface.
    Vec3 normal{0.0f, 1.0f, 0.0f};
    /// Linear colour of the material painted here; multiplies the drawing's own colour.
    Vec3 tint{1.0f};
};

/// A model's triangle mesh, as read from its file or simplified from it. Triangles wind so that
/// cross(b - a, c - a) points out of the surface, as the unit meshes do.
struct ModelMesh {
    std::vector<ModelVertex> vertices;
    /// Three a triangle, each an index into vertices.
    std::vector<std::uint32_t> indices;
    /// Unique in the process, so that caches (the renderer's buffers) can key on it.
    std::uint64_t id = NextId();

    std::size_t TriangleCount() const { return indices.size() / 3; }

    static std::uint64_t NextId() {
        static std::atomic<std::uint64_t> next{1};
        return next++;
    }
};

}  // namespace wf
