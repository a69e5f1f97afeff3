#include "platform/render/FontAtlas.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/core/Log.h"

namespace wf {

namespace {

constexpr int kFirstCodepoint = 32;
constexpr int kLastCodepoint = 255;
constexpr int kGlyphCount = kLastCodepoint - kFirstCodepoint + 1;
// Rows at the bottom of the atlas kept out of packing and filled solid.
constexpr int kSolidRows = 4;

// Returns how many bytes should follow the lead byte, or -1 if it cannot start a sequence, as with
// a stray continuation byte.
int ContinuationBytes(unsigned char lead) {
    if (lead < 0x80) return 0;
    if ((lead >> 5) == 0x6) return 1;
    if ((lead >> 4) == 0xE) return 2;
    if ((lead >> 3) == 0x1E) return 3;
    return -1;
}

// Broken sequences become '?', so bad text still shows where it is.
std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = ContinuationBytes(lead);
        // The last byte of the sequence has to lie within the text, so a sequence cut off at the
        // end counts as broken and the loop below never reads past it.
        bool valid = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
        // The mask strips the length bits from the lead. For C3 A9 it leaves 3, and the loop makes
        // (3 << 6) | 0x29 = 0xE9.
        char32_t code = extra > 0 ? lead & (0x3F >> extra) : lead;
        for (int k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        out.push_back(valid ? code : U'?');
        if (valid) {
            i += static_cast<std::size_t>(extra) + 1;
            continue;
        }
        // one mark for the whole broken sequence: its lead and whatever continuation bytes follow
        for (++i; i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;) ++i;
    }
    return out;
}

std::uint32_t BigEndian(const std::vector<unsigned char>& data, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = (value << 8) | data[at + static_cast<std::size_t>(i)];
    return value;
}

// stb_truetype trusts its input, so anything but a well-formed table directory of a single
// TrueType or OpenType font is turned away before it reads past the end.
bool LooksLikeFont(const std::vector<unsigned char>& data) {
    if (data.size() < 12) return false;
    const std::uint32_t tag = BigEndian(data, 0, 4);
    if (tag != 0x00010000u && tag != 0x74727565u /* true */ && tag != 0x4F54544Fu /* OTTO */)
        return false;
    const std::size_t tables = BigEndian(data, 4, 2);
    // The directory is a 12-byte header and 16 bytes per table, so ten tables need at least 172
    // bytes.
    if (tables == 0 || 12 + tables * 16 > data.size()) return false;
    for (std::size_t t = 0; t < tables; ++t) {
        const std::size_t record = 12 + t * 16;
        // Offset and length are held in 64 bits because two large 32-bit values could wrap when
        // added and pass the test.
        const std::uint64_t offset = BigEndian(data, record + 8, 4);
        const std::uint64_t length = BigEndian(data, record + 12, 4);
        if (offset + length > data.size()) return false;
    }
    return true;
}

// Letters sit this far apart, so that an outline read round one never reaches the next.
constexpr int kPadding = 2 * static_cast<int>(FontAtlas::kRingReach) + 1;

// The squared distance to the nearest zero of `f` along one line, exactly, in linear time: the
// lower envelope of the parabolas rooted at each sample (Felzenszwalb and Huttenlocher).
void SquaredDistanceAlong(const std::vector<double>& f, std::vector<double>& out,
                          std::vector<int>& roots, std::vector<double>& cuts) {
    const int n = static_cast<int>(f.size());
    const auto at = [](int i) { return static_cast<std::size_t>(i); };
    const auto meet = [&](int q, int r) {
        return ((f[at(q)] + q * q) - (f[at(r)] + r * r)) / (2.0 * (q - r));
    };
    int k = 0;
    roots[0] = 0;
    cuts[0] = -std::numeric_limits<double>::infinity();
    cuts[1] = std::numeric_limits<double>::infinity();
    for (int q = 1; q < n; ++q) {
        double s = meet(q, roots[at(k)]);
        while (s <= cuts[at(k)]) s = meet(q, roots[at(--k)]);
        roots[at(++k)] = q;
        cuts[at(k)] = s;
        cuts[at(k + 1)] = std::numeric_limits<double>::infinity();
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (cuts[at(k + 1)] < q) ++k;
        const int r = roots[at(k)];
        out[at(q)] = (q - r) * (q - r) + f[at(r)];
    }
}

// Each texel's distance from the edge of the nearest texel at least half covered: the edge lies
// about half a texel out from the centre of the last covered one.
std::vector<std::uint8_t> EdgeDistances(const std::vector<std::uint8_t>& coverage, int size) {
    constexpr double kFar = 1e12;
    const auto n = static_cast<std::size_t>(size);
    std::vector<double> squared(n * n);
    for (std::size_t i = 0; i < squared.size(); ++i) squared[i] = coverage[i] >= 128 ? 0.0 : kFar;
    std::vector<double> line(n), along(n), cuts(n + 1);
    std::vector<int> roots(n);
    for (int pass = 0; pass < 2; ++pass) {
        const std::size_t step = pass == 0 ? n : 1;  // down the columns, then along the rows
        for (std::size_t start = 0; start < n; ++start) {
            const std::size_t first = pass == 0 ? start : start * n;
            for (std::size_t i = 0; i < n; ++i) line[i] = squared[first + i * step];
            SquaredDistanceAlong(line, along, roots, cuts);
            for (std::size_t i = 0; i < n; ++i) squared[first + i * step] = along[i];
        }
    }
    std::vector<std::uint8_t> out(squared.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double fromEdge = std::max(0.0, std::sqrt(squared[i]) - 0.5);
        out[i] = static_cast<std::uint8_t>(
            std::lround(255.0 * std::min(fromEdge / FontAtlas::kRingReach, 1.0)));
    }
    return out;
}

// 'A' (65) gives 33. Whatever lies outside the baked range, tabs included, shows as '?', so the
// result is a valid index into the glyph array.
int GlyphIndex(char32_t code) {
    if (code < kFirstCodepoint || code > kLastCodepoint) return '?' - kFirstCodepoint;
    return static_cast<int>(code) - kFirstCodepoint;
}

}  // namespace

struct FontAtlas::Baked {
    float pixelSize = 0;
    float ascent = 0;
    float lineHeight = 0;
    std::array<stbtt_packedchar, kGlyphCount> glyphs{};
};

FontAtlas::FontAtlas()
    : pixels_(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0),
      distances_(pixels_.size(), 255) {
    const auto solid = static_cast<std::ptrdiff_t>(kSolidRows) * kAtlasSize;
    std::fill(pixels_.end() - solid, pixels_.end(), 255);
    std::fill(distances_.end() - solid, distances_.end(), 0);
}

FontAtlas::~FontAtlas() = default;

bool FontAtlas::Load(const std::string& ttfPath) {
    std::ifstream file(ttfPath, std::ios::binary);
    const std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(file)),
                                         std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (!LooksLikeFont(ttf) || stbtt_InitFont(&info, ttf.data(), 0) == 0) {
        Log::Line("Font: cannot read " + ttfPath + "; text will not be drawn");
        return false;
    }
    stbtt_pack_context pack;
    stbtt_PackBegin(&pack, pixels_.data(), kAtlasSize, kAtlasSize - kSolidRows, kAtlasSize,
                    kPadding, nullptr);
    std::vector<Baked> baked(kBakedSizes.size());
    bool packed = true;
    for (std::size_t i = 0; i < kBakedSizes.size() && packed; ++i) {
        Baked& b = baked[i];
        b.pixelSize = kBakedSizes[i];
        const unsigned oversample =
            b.pixelSize < 32.0f ? 2 : 1;  // small text needs finer placement
        stbtt_PackSetOversampling(&pack, oversample, oversample);
        packed = stbtt_PackFontRange(&pack, ttf.data(), 0, b.pixelSize, kFirstCodepoint,
                                     kGlyphCount, b.glyphs.data()) != 0;
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
        const float scale = stbtt_ScaleForPixelHeight(&info, b.pixelSize);
        b.ascent = static_cast<float>(ascent) * scale;
        b.lineHeight = static_cast<float>(ascent - descent + gap) * scale;
    }
    stbtt_PackEnd(&pack);
    if (!packed) {
        Log::Line("Font: " + ttfPath + " does not fit the atlas; text will not be drawn");
        return false;
    }
    baked_ = std::move(baked);
    distances_ = EdgeDistances(pixels_, kAtlasSize);
    loaded_ = true;
    return true;
}

// Takes the first size at least as large as asked, so text is shrunk rather than blown up; beyond
// the last size it has to be enlarged. This is the closest fit only if the sizes ascend. With 16
// and 32 baked, a request for 20 uses 32 at a scale of 0.625.
const FontAtlas::Baked& FontAtlas::Pick(float fontSize) const {
    for (const Baked& b : baked_) {
        if (b.pixelSize >= fontSize) return b;
    }
    return baked_.back();
}

// Works in baked pixels and scales each quad on output. The pen starts at the ascent so that the
// line's top lies at `top`, and the returned width is the pen's advance, trailing spaces included.
float FontAtlas::LayoutLine(std::u32string_view line, const Baked& baked, float scale, float top,
                            std::vector<GlyphQuad>& out) const {
    float x = 0.0f;
    float y = baked.ascent;
    for (char32_t code : line) {
        stbtt_aligned_quad q;
        stbtt_GetPackedQuad(baked.glyphs.data(), kAtlasSize, kAtlasSize, GlyphIndex(code), &x, &y,
                            &q, 0);
        if (q.x1 <= q.x0) continue;  // a space
        out.push_back({Vec2{q.x0, q.y0} * scale + Vec2{0, top},
                       Vec2{q.x1, q.y1} * scale + Vec2{0, top},
                       {q.s0, q.t0},
                       {q.s1, q.t1}});
    }
    return x * scale;
}

// Appends to `out` and returns the size of the whole block. Lines are placed at the left first
// because the widest is known only after the last one.
Vec2 FontAtlas::Layout(std::string_view text, float fontSize, int align,
                       std::vector<GlyphQuad>& out) const {
    // Written as a negated comparison so that a NaN size is turned away too.
    if (!loaded_ || !(fontSize > 0.0f) || text.empty()) return {0, 0};
    const Baked& baked = Pick(fontSize);
    const float scale = fontSize / baked.pixelSize;
    const std::u32string decoded = DecodeUtf8(text);
    struct Line {
        std::size_t firstQuad;
        float width;
    };
    std::vector<Line> lines;
    float top = 0.0f;
    std::size_t start = 0;
    // With <= a trailing newline still yields an empty last line, so "a\n" is two lines high.
    while (start <= decoded.size()) {
        const std::size_t end = std::min(decoded.find(U'\n', start), decoded.size());
        const std::size_t firstQuad = out.size();
        lines.push_back(
            {firstQuad, LayoutLine(std::u32string_view(decoded).substr(start, end - start), baked,
                                   scale, top, out)});
        top += baked.lineHeight * scale;
        start = end + 1;
    }
    float widest = 0.0f;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    const float share = std::clamp(align, 0, 2) * 0.5f;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t endQuad = i + 1 < lines.size() ? lines[i + 1].firstQuad : out.size();
        // For widths 100 and 60 the second line moves by 0, 20 or 40 as align is 0, 1 or 2.
        const Vec2 shift{(widest - lines[i].width) * share, 0.0f};
        // Starting at the line's own first quad leaves alone whatever the caller already had in
        // `out`.
        for (std::size_t q = lines[i].firstQuad; q < endQuad; ++q) {
            out[q].min += shift;
            out[q].max += shift;
        }
    }
    return {widest, top};
}

Vec2 FontAtlas::SolidUv() const {
    // The middle of the solid strip, two rows from either edge, so linear filtering meets only
    // filled pixels.
    const float row = static_cast<float>(kAtlasSize) - kSolidRows * 0.5f;
    return {0.5f, row / static_cast<float>(kAtlasSize)};
}

}  // namespace wf
