#pragma once

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/MeshLibrary.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/ShaderProgram.h"

namespace wf {

/// Draws the frame's meshes: flat-shaded, lit by the sun, patterned, charred, shadowed and
/// fogged, grouped by kind and by model mesh so that each pass costs one draw call per mesh.
class MeshRenderer {
  public:
    /// Texture unit the shadow map is bound to while drawing lit meshes.
    static constexpr int kShadowUnit = 1;

    /// Needs a current GL context; false with the reason in error.
    bool Create(std::string& error);
    /// Groups the frame's meshes by kind, shadow casters first, and uploads them.
    void Prepare(const std::vector<MeshDraw>& meshes);
    /// Into the bound shadow map.
    void DrawShadowCasters(RenderStats& stats) const;
    void DrawLit(RenderStats& stats) const;

  private:
    void DrawKinds(const ShaderProgram& program, bool castersOnly, RenderStats& stats) const;

    ShaderProgram lit_;
    ShaderProgram depth_;
    MeshLibrary library_;
    std::array<std::vector<MeshInstance>, kMeshKindCount> instances_{};
    std::array<int, kMeshKindCount> casterCounts_{};
    struct ModelBatch {
        const ModelMesh* mesh = nullptr;
        std::vector<MeshInstance> instances;  ///< shadow casters first
        int casters = 0;
    };
    /// By ModelMesh::id; a mesh not drawn this frame keeps its entry, empty.
    std::unordered_map<std::uint64_t, ModelBatch> models_;
};

}  // namespace wf
