#pragma once

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/MeshLibrary.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/SurfaceTexture.h"

namespace wf {

/// Draws the frame's meshes: flat-shaded, lit by the sun and the sky, textured, charred, shadowed
/// and fogged, grouped by kind and by model mesh so that each pass costs one draw call per mesh.
class MeshRenderer {
  public:
    /// Texture unit the shadow map is bound to while drawing lit meshes.
    static constexpr int kShadowUnit = 1;
    /// Texture unit of the surface textures.
    static constexpr int kSurfaceUnit = 2;

    /// Needs a current GL context; false with the reason in error.
    bool Create(std::string& error);
    /// Groups the frame's meshes by kind, shadow casters first and the see-through ones apart,
    /// and uploads them.
    void Prepare(const std::vector<MeshDraw>& meshes);
    /// Into the bound shadow map.
    void DrawShadowCasters(RenderStats& stats) const;
    /// The solid meshes.
    void DrawLit(RenderStats& stats) const;
    /// The meshes with an opacity below 1; call after DrawLit with blending on and depth writes
    /// off.
    void DrawSeeThrough(RenderStats& stats) const;

  private:
    /// One pass's meshes: per kind and per model mesh, shadow casters first in each list.
    struct DrawSet {
        struct ModelBatch {
            const ModelMesh* mesh = nullptr;
            std::vector<MeshInstance> instances;
            int casters = 0;
        };
        std::array<std::vector<MeshInstance>, kMeshKindCount> kinds{};
        std::array<int, kMeshKindCount> casters{};
        /// By ModelMesh::id; a mesh not drawn this frame keeps its entry, empty.
        std::unordered_map<std::uint64_t, ModelBatch> models;

        void Clear();
        void Add(const MeshDraw& draw);
        void Upload(MeshLibrary& library) const;
        /// Every list, or only each list's shadow casters.
        void Draw(const ShaderProgram& program, const MeshLibrary& library, bool castersOnly,
                  RenderStats& stats) const;
    };

    ShaderProgram lit_;
    ShaderProgram depth_;
    MeshLibrary library_;
    SurfaceTexture surfaces_;
    DrawSet solid_;
    // Its own buffers, so that the solid lists stay one prefix-drawn run per mesh.
    MeshLibrary seeThroughLibrary_;
    DrawSet seeThrough_;
};

}  // namespace wf
