#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace wf {

/// One letter of laid-out text: a rectangle in pixels and where it sits in the atlas (0..1).
struct GlyphQuad {
    Vec2 min{};
    Vec2 max{};
    Vec2 uvMin{};
    Vec2 uvMax{};
};

/// A TrueType font baked at a few pixel sizes into an atlas of coverage, with each texel's
/// distance from the letters beside it (so that an outline of any width is one more quad per
/// letter), plus a block of full coverage that untextured interface shapes sample. Needs no GL;
/// the atlas exists even when no font could be loaded, so shapes still draw without text.
class FontAtlas {
  public:
    static constexpr int kAtlasSize = 1024;
    /// Atlas texels from a letter's edge that its distances reach; farther reads as this far.
    static constexpr float kRingReach = 8.0f;
    /// Pixel sizes baked; text at other sizes scales the nearest one that is not smaller.
    static constexpr std::array<float, 2> kBakedSizes{22.0f, 60.0f};

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    /// Reads and bakes a .ttf file; on failure logs one line naming the file and returns false.
    bool Load(const std::string& ttfPath);
    bool Loaded() const { return loaded_; }

    /// Lays out UTF-8 text (newlines break lines) at fontSize pixels; each line is aligned
    /// (0 left, 1 centre, 2 right) within the widest one. Quads start at (0, 0), the top-left
    /// of the block; returns the block's size. Letters outside Latin-1 show as '?'.
    Vec2 Layout(std::string_view text, float fontSize, int align,
                std::vector<GlyphQuad>& out) const;

    /// Atlas coordinate of a fully covered texel.
    Vec2 SolidUv() const;
    /// kAtlasSize squared coverage bytes, row 0 at the top.
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    /// kAtlasSize squared bytes, each texel's distance in texels from the edge of the nearest
    /// letter, 0 to kRingReach mapped onto 0 to 255; 0 inside the letters and the solid block.
    const std::vector<std::uint8_t>& Distances() const { return distances_; }

  private:
    struct Baked;
    const Baked& Pick(float fontSize) const;
    float LayoutLine(std::u32string_view line, const Baked& baked, float scale, float top,
                     std::vector<GlyphQuad>& out) const;

    std::vector<std::uint8_t> pixels_;
    std::vector<std::uint8_t> distances_;
    std::vector<Baked> baked_;
    bool loaded_ = false;
};

}  // namespace wf
