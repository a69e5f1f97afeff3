#pragma once

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/MeshLibrary.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/ShadowMap.h"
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
    /// Groups the frame's meshes by kind and model mesh, the see-through ones apart, and uploads
    /// them. With `light` (a ShadowMap::LightMatrix; null when the frame has no shadows) it also
    /// gathers the shadow casters that reach its volume, each as its MeshDraw::CasterMesh.
    void Prepare(const std::vector<MeshDraw>& meshes, const Mat4* light);
    /// Into the bound shadow map.
    void DrawShadowCasters(RenderStats& stats) const;
    /// The solid meshes.
    void DrawLit(RenderStats& stats) const;
    /// The meshes with an opacity below 1; call after DrawLit with blending on and depth writes
    /// off.
    void DrawSeeThrough(RenderStats& stats) const;

  private:
    /// One pass's meshes, per kind and per model mesh.
    struct DrawSet {
        struct ModelBatch {
            const ModelMesh* mesh = nullptr;
            MeshBounds bounds;
            std::vector<MeshInstance> instances;
        };
        std::array<std::vector<MeshInstance>, kMeshKindCount> kinds{};
        /// By ModelMesh::id; a mesh not drawn this frame keeps its entry, empty.
        std::unordered_map<std::uint64_t, ModelBatch> models;

        void Clear();
        /// `draw` drawn as `mesh` (null: the unit mesh of its kind); with `light`, only when it
        /// reaches that light's volume.
        void Add(const MeshDraw& draw, const ModelMesh* mesh, const Mat4* light);
        void Upload(MeshLibrary& library) const;
        void Draw(const ShaderProgram& program, const MeshLibrary& library,
                  RenderStats& stats) const;
    };

    ShaderProgram lit_;
    ShaderProgram depth_;
    MeshLibrary library_;
    SurfaceTexture surfaces_;
    DrawSet solid_;
    // Each set has its own instance buffers, as one mesh may be drawn in several of them; the
    // casters' round meshes are coarser.
    MeshLibrary casterLibrary_;
    DrawSet casters_;
    MeshLibrary seeThroughLibrary_;
    DrawSet seeThrough_;
};

}  // namespace wf
