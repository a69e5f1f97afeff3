#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/render/MeshLibrary.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/ShaderProgram.h"

namespace wf {

/// Draws the frame's meshes: flat-shaded, lit by the sun, patterned, charred, shadowed and
/// fogged, grouped by kind so that each pass costs one draw call per kind.
class MeshRenderer {
  public:
    /// Texture unit the shadow map is bound to while drawing lit meshes.
    static constexpr int kShadowUnit = 1;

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
    using InstanceLists = std::array<std::vector<MeshInstance>, kMeshKindCount>;
    /// Each kind's list, or only the first `firsts` of each when given.
    static void DrawKinds(const ShaderProgram& program, const MeshLibrary& library,
                          const InstanceLists& lists, const std::array<int, kMeshKindCount>* firsts,
                          RenderStats& stats);

    ShaderProgram lit_;
    ShaderProgram depth_;
    MeshLibrary library_;
    InstanceLists instances_{};
    std::array<int, kMeshKindCount> casterCounts_{};
    // Its own buffers, so that the solid lists above stay one prefix-drawn run per kind.
    MeshLibrary seeThroughLibrary_;
    InstanceLists seeThrough_{};
};

}  // namespace wf
