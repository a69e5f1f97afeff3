#pragma once

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/MeshLibrary.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/ShadowMap.h"
#include "platform/render/StillCasters.h"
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
    /// Texture unit of the still casters' shadow map.
    static constexpr int kKeptShadowUnit = 3;

    /// A frame's sun, for Prepare.
    struct Shadows {
        /// The moving casters' map: a ShadowMap::LightMatrix.
        Mat4 moving{1.0f};
        /// The light's direction; the kept map is drawn again when it turns.
        Vec3 direction{0.0f, -1.0f, 0.0f};
    };

    /// Needs a current GL context; false with the reason in error.
    bool Create(std::string& error);
    /// Groups the frame's meshes by kind and model mesh, the see-through ones apart, and uploads
    /// them. With `shadows` (null when the frame has none) it also sorts the shadow casters, each
    /// as its MeshDraw::CasterMesh, into those that stand still (see StillCasters), kept in their
    /// own map, and the moving ones that reach the moving map's volume. A frame without shadows
    /// leaves that sorting as it was.
    void Prepare(const std::vector<MeshDraw>& meshes, const Shadows* shadows);
    /// After Prepare: true when the still casters changed, so that the kept map must be drawn
    /// again with DrawKeptCasters before the lit meshes.
    bool KeptCastersChanged() const { return keptChanged_; }
    /// World to the kept map's clip space, for the lit meshes.
    const Mat4& KeptLightMatrix() const { return keptLight_; }
    /// The moving casters, into the bound moving map.
    void DrawShadowCasters(RenderStats& stats) const;
    /// The still casters, into the bound kept map.
    void DrawKeptCasters(RenderStats& stats) const;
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
        /// The unit meshes only, or the model meshes only.
        void DrawKinds(const MeshLibrary& library, RenderStats& stats) const;
        void DrawModels(const MeshLibrary& library, RenderStats& stats) const;
    };

    /// Draws one set of casters with the depth program, through `light`.
    void DrawCasters(const DrawSet& set, const MeshLibrary& library, const Mat4& light,
                     RenderStats& stats) const;
    /// Gathers the casters that StillCasters now keeps into kept_, with the volume round them.
    void GatherKept(const std::vector<MeshDraw>& meshes, const Vec3& direction);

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
    MeshLibrary keptLibrary_;
    DrawSet kept_;
    StillCasters still_;
    /// This frame's casters, for gathering the kept ones; valid during Prepare only.
    std::vector<const MeshDraw*> casterDraws_;
    Mat4 movingLight_{1.0f};
    Mat4 keptLight_{1.0f};
    Vec3 keptDirection_{0.0f};
    bool keptChanged_ = false;
};

}  // namespace wf
