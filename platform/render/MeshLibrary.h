#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/RenderTypes.h"

namespace wf {

/// One corner of a flat-shaded triangle; the normal is the face's, pointing out of the solid.
struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

/// Per-draw data as the mesh shader reads it, one entry per MeshDraw.
struct MeshInstance {
    Mat4 model{1.0f};
    Color color;
    /// pattern, burnt, texture offset x, texture offset y.
    glm::vec4 params{};
};

/// The unit meshes of every MeshKind on the GPU, each drawn instanced: one draw call per kind
/// and pass however many objects share it.
class MeshLibrary {
  public:
    MeshLibrary() = default;
    ~MeshLibrary();
    MeshLibrary(const MeshLibrary&) = delete;
    MeshLibrary& operator=(const MeshLibrary&) = delete;

    /// Triangle list of a unit mesh (see MeshKind for sizes); needs no GL.
    static std::vector<MeshVertex> Build(MeshKind kind);

    /// Needs a current GL context; call once before anything else.
    void Create();
    /// Replaces the instances drawn for kind this frame.
    void Upload(MeshKind kind, const std::vector<MeshInstance>& instances);
    /// Draws the first count uploaded instances with the current program; returns triangles drawn.
    std::int64_t Draw(MeshKind kind, int count) const;

  private:
    struct Slot {
        std::uint32_t vao = 0;
        std::uint32_t vertexBuffer = 0;
        std::uint32_t instanceBuffer = 0;
        int vertexCount = 0;
        std::size_t instanceCapacity = 0;
    };
    std::array<Slot, kMeshKindCount> slots_{};
};

}  // namespace wf
