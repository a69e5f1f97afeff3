#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/models/ModelMesh.h"
#include "platform/render/RenderTypes.h"

namespace wf {

/// One corner of a flat-shaded triangle; the normal is the face's, pointing out of the solid.
struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    /// Multiplies the instance's colour: white on the unit meshes, a model's paint on its meshes.
    Vec3 tint{1.0f};
};

/// Per-draw data as the mesh shader reads it, one entry per MeshDraw.
struct MeshInstance {
    Mat4 model{1.0f};
    Color color;
    /// pattern, burnt, texture offset x, texture offset y.
    glm::vec4 params{};
};

/// The unit meshes of every MeshKind on the GPU, and the model meshes drawn so far (sent the
/// first time they are drawn, kept for the library's life), each drawn instanced: one draw call
/// per mesh and pass however many objects share it.
class MeshLibrary {
  public:
    MeshLibrary() = default;
    ~MeshLibrary();
    MeshLibrary(const MeshLibrary&) = delete;
    MeshLibrary& operator=(const MeshLibrary&) = delete;

    /// Sides round the cylinder and the sphere (which has half as many stacks).
    static constexpr int kRoundSegments = 20;
    /// Sides of the round meshes as they cast shadows: inside the finer ones, so that their faces
    /// towards the sun are not shaded by themselves, and round enough on a map texel's scale.
    static constexpr int kShadowRoundSegments = 12;

    /// Triangle list of a unit mesh (see MeshKind for sizes) with `roundSegments` (even, at least
    /// 4; rounded up to that) round the round kinds; needs no GL.
    static std::vector<MeshVertex> Build(MeshKind kind, int roundSegments = kRoundSegments);
    /// Triangle list of a model mesh, each corner with its own normal and paint; needs no GL.
    static std::vector<MeshVertex> Build(const ModelMesh& mesh);

    /// Needs a current GL context; call once before anything else.
    void Create(int roundSegments = kRoundSegments);
    /// Replaces the instances drawn for kind this frame.
    void Upload(MeshKind kind, const std::vector<MeshInstance>& instances);
    /// Draws the first count uploaded instances with the current program; returns triangles drawn.
    std::int64_t Draw(MeshKind kind, int count) const;
    /// The same for a model mesh; its vertices go to the GPU on the first upload.
    void Upload(const ModelMesh& mesh, const std::vector<MeshInstance>& instances);
    std::int64_t Draw(const ModelMesh& mesh, int count) const;

  private:
    struct Slot {
        std::uint32_t vao = 0;
        std::uint32_t vertexBuffer = 0;
        std::uint32_t instanceBuffer = 0;
        int vertexCount = 0;
        std::size_t instanceCapacity = 0;
    };
    static void Fill(Slot& slot, const std::vector<MeshVertex>& vertices);
    static void Upload(Slot& slot, const std::vector<MeshInstance>& instances);
    static std::int64_t Draw(const Slot& slot, int count);
    static void Release(Slot& slot);

    std::array<Slot, kMeshKindCount> slots_{};
    /// By ModelMesh::id.
    std::unordered_map<std::uint64_t, Slot> models_;
};

}  // namespace wf
