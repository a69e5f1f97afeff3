#pragma once

#include <cstdint>

namespace wf {

/// The surface textures of every MeshPattern in one array texture (a layer per pattern), painted
/// by PatternPainter when the renderer starts. Mipmapped and, where the GL offers it, filtered
/// anisotropically on hardware GL, so that the far floor blurs evenly instead of shimmering.
class SurfaceTexture {
  public:
    /// Largest anisotropy asked for; more shows little at a driver's viewing angles.
    static constexpr float kWantedAnisotropy = 8.0f;

    SurfaceTexture() = default;
    ~SurfaceTexture();
    SurfaceTexture(const SurfaceTexture&) = delete;
    SurfaceTexture& operator=(const SurfaceTexture&) = delete;

    /// Needs a current GL context.
    void Create();
    void Bind(int unit) const;
    /// Mip levels the driver holds for the texture, the full-size one included.
    int Levels() const;
    /// The anisotropy in use; 1 where the GL has no anisotropic filtering or rasterises in
    /// software.
    float Anisotropy() const { return anisotropy_; }
    /// Levels a square picture of `size` texels mipmaps into, down to one texel.
    static int LevelCount(int size);

  private:
    std::uint32_t texture_ = 0;
    float anisotropy_ = 1.0f;
};

}  // namespace wf
