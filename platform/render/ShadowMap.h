#pragma once

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/render/CameraMatrices.h"

namespace wf {

/// An axis-aligned box in a mesh's own frame; the unit meshes all fit the default one.
struct MeshBounds {
    Vec3 min{-0.5f};
    Vec3 max{0.5f};

    /// One of the eight corners, by the bits of `i` (0..7): x, y, z at max where set.
    Vec3 Corner(int i) const {
        return {(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
    }
};

/// What a shadow map holds: the casters that move, redrawn every frame over the stretch of the
/// camera's view nearest to it, or those that stand still, drawn once over all of them.
enum class ShadowMapUse { Moving, Kept };

/// Depth from the sun's point of view, sampled with hardware comparison and PCF by the mesh
/// shader.
class ShadowMap {
  public:
    /// Pixels per side of the moving casters' depth texture on a graphics card.
    static constexpr int kSize = 2048;
    /// Pixels per side of it on a software rasteriser, where filling and sampling the larger map
    /// costs a tenth of the frame; the filtered edge stays soft at this size.
    static constexpr int kSoftwareSize = 1024;
    /// Pixels per side of the still casters' map, on any driver: it is drawn only when they
    /// change, and spans them all, at finer texels than the moving map's on a software rasteriser.
    static constexpr int kKeptSize = 2048;
    /// Metres from the camera within which moving casters shade (still ones shade everywhere).
    static constexpr float kReach = 70.0f;
    /// Metres past the viewed slice, towards the sun, from which casters still cast into it.
    static constexpr float kCasterMargin = 60.0f;

    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    /// World to light clip space for the slice of the camera's view out to reach metres.
    /// Moves only in whole texels, so shadow edges do not crawl as the camera moves; needs no GL.
    static Mat4 LightMatrix(const CameraMatrices& camera, const Vec3& lightDirection, float reach,
                            int mapSize);

    /// World to light clip space for the kept map: across the sun's rays it spans the world box
    /// `casters` in whole 8 m steps from a fixed point, so that casters changing a little do not
    /// move its texels; in depth it spans `scene` as well (every mesh, casting or not), so that no
    /// receiver lies past its far end, where everything reads as lit. Needs no GL.
    static Mat4 EnclosingMatrix(const Vec3& lightDirection, const MeshBounds& casters,
                                const MeshBounds& scene);

    /// False only when `bounds`, taken to light clip space by `lightFromLocal` (a LightMatrix times
    /// the mesh's placement), lies wholly outside the light's volume, so it can cast nothing into
    /// the map; the volume reaches kCasterMargin towards the sun past the viewed slice. Needs no
    /// GL; the renderer skips such casters before they are uploaded.
    static bool ReachesVolume(const Mat4& lightFromLocal, const MeshBounds& bounds);

    /// Needs a current GL context. Returns false if the driver refuses the depth target. The map
    /// reads as lit everywhere until drawn.
    bool Create(ShadowMapUse use);
    /// Binds the depth target, sets depth-only state and clears it; the caller draws casters, then
    /// calls End.
    void Begin() const;
    void End() const;
    /// Binds the depth texture to the given texture unit.
    void BindTexture(int unit) const;
    /// Pixels per side of the depth texture in use; valid after Create.
    int Size() const { return size_; }

  private:
    int size_ = kSize;
    std::uint32_t framebuffer_ = 0;
    std::uint32_t texture_ = 0;
};

}  // namespace wf
