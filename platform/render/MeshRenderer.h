#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/render/MeshLibrary.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/SurfaceTexture.h"

namespace wf {

/// Draws the frame's meshes: flat-shaded, lit by the sun and the sky, textured, charred, shadowed
/// and fogged, grouped by kind so that each pass costs one draw call per kind.
class MeshRenderer {
  public:
    /// Texture unit the shadow map is bound to while drawing lit meshes.
    static constexpr int kShadowUnit = 1;
    /// Texture unit of the surface textures.
    static constexpr int kSurfaceUnit = 2;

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
    SurfaceTexture surfaces_;
    std::array<std::vector<MeshInstance>, kMeshKindCount> instances_{};
    std::array<int, kMeshKindCount> casterCounts_{};
};

}  // namespace wf
