#pragma once

#include <cstdint>
#include <vector>

namespace wf {

/// Paints the surface textures of MeshPattern in code, so the game ships no image files. Each
/// layer is a square RGBA8 picture that tiles seamlessly and covers TileMetres of a surface; its
/// colours are shades that multiply a mesh's own colour (white leaves it as it is).
class PatternPainter {
  public:
    /// Texels per side of every layer; a power of two, so that it mipmaps down to one texel.
    static constexpr int kSize = 256;

    /// Metres of surface one repeat of `pattern` covers; unknown patterns cover plain's.
    static float TileMetres(int pattern);
    /// kSize * kSize * 4 bytes, rows from v = 0; unknown patterns paint plain.
    static std::vector<std::uint8_t> Paint(int pattern);
};

}  // namespace wf
