#include "platform/render/UiBatch.h"

#include <algorithm>
#include <cmath>

namespace wf {

namespace {

// Scale, then rotation, both about the centre of the element's box.
class BoxTransform {
  public:
    explicit BoxTransform(const UiDraw& e)
        : centre_(e.position + e.size * 0.5f),
          scale_(e.scale),
          cos_(std::cos(glm::radians(e.rotationDegrees))),
          sin_(std::sin(glm::radians(e.rotationDegrees))) {}

    Vec2 operator()(Vec2 p) const {
        const Vec2 d = (p - centre_) * scale_;
        // y grows downwards, so this turns clockwise on screen for positive angles
        return centre_ + Vec2{d.x * cos_ - d.y * sin_, d.x * sin_ + d.y * cos_};
    }

  private:
    Vec2 centre_;
    Vec2 scale_;
    float cos_;
    float sin_;
};

// The outline's part of a vertex: none unless given.
struct Ring {
    Color color{0.0f, 0.0f, 0.0f, 0.0f};
    Vec2 texels{};
};

void AddQuad(std::vector<UiVertex>& out, const BoxTransform& transform, const GlyphQuad& q,
             const Color& color, const Ring& ring = {}) {
    const UiVertex corners[4] = {
        {transform(q.min), q.uvMin, color, ring.color, ring.texels},
        {transform({q.max.x, q.min.y}), {q.uvMax.x, q.uvMin.y}, color, ring.color, ring.texels},
        {transform(q.max), q.uvMax, color, ring.color, ring.texels},
        {transform({q.min.x, q.max.y}), {q.uvMin.x, q.uvMax.y}, color, ring.color, ring.texels},
    };
    for (int i : {0, 1, 2, 0, 2, 3}) out.push_back(corners[i]);
}

// One quad per letter, grown by the outline's width, that the shader fills out to that distance
// from the letter's edge. All of them go before the letters, so that no ring covers the letter
// beside it.
void AddRings(std::vector<UiVertex>& out, const BoxTransform& transform,
              const std::vector<GlyphQuad>& glyphs, Vec2 origin, const Color& outline, float width,
              float screenScale) {
    for (GlyphQuad q : glyphs) {
        const Vec2 extent = q.max - q.min;
        if (extent.x <= 0.0f || extent.y <= 0.0f) continue;
        const Vec2 uvPerPixel = (q.uvMax - q.uvMin) / extent;
        const float texelsPerPixel = uvPerPixel.x * static_cast<float>(FontAtlas::kAtlasSize);
        const float perScreenPixel = texelsPerPixel / screenScale;
        // The atlas keeps distances only so far out from each letter, and the ring's soft edge,
        // a screen pixel wide, must end within that, or tiny text would show a shaded box.
        const float grow = std::clamp(
            (FontAtlas::kRingReach - 0.5f * perScreenPixel) / texelsPerPixel, 0.0f, width);
        const Ring ring{outline, {grow * texelsPerPixel, perScreenPixel}};
        q.min += origin - Vec2{grow};
        q.max += origin + Vec2{grow};
        q.uvMin -= uvPerPixel * grow;
        q.uvMax += uvPerPixel * grow;
        AddQuad(out, transform, q, {outline.r, outline.g, outline.b, 0.0f}, ring);
    }
}

void AddGlyphs(std::vector<UiVertex>& out, const BoxTransform& transform,
               const std::vector<GlyphQuad>& glyphs, Vec2 origin, const Color& color) {
    for (GlyphQuad q : glyphs) {
        q.min += origin;
        q.max += origin;
        AddQuad(out, transform, q, color);
    }
}

bool Finite(const UiDraw& e) {
    const float values[] = {e.position.x,      e.position.y, e.size.x,  e.size.y,
                            e.rotationDegrees, e.scale.x,    e.scale.y, e.ring};
    return std::all_of(std::begin(values), std::end(values),
                       [](float v) { return std::isfinite(v); });
}

// Segments around a round element: enough that its rim looks smooth at its size on screen, and
// a whole number per quarter so the rim reaches each side of its box.
int Segments(float radiusPixels) {
    constexpr int kFewest = 24;
    constexpr int kMost = 128;
    const int wanted = std::clamp(static_cast<int>(radiusPixels * 0.5f), kFewest, kMost);
    return (wanted + 3) / 4 * 4;
}

}  // namespace

void UiBatch::Build(const std::vector<UiDraw>& elements, const FontAtlas& font) {
    vertices_.clear();
    for (const UiDraw& element : elements) {
        if (Finite(element)) AddElement(element, font);
    }
}

void UiBatch::AddElement(const UiDraw& e, const FontAtlas& font) {
    Color color = e.color;
    color.a *= std::clamp(e.opacity, 0.0f, 1.0f);
    if (color.a <= 0.0f) return;
    if (e.kind == UiKind::Round) {
        AddRound(e, color, font.SolidUv());
        return;
    }
    if (e.kind == UiKind::Rect || e.kind == UiKind::FilledImage) {
        const BoxTransform transform(e);
        const Vec2 solid = font.SolidUv();
        const float share = e.kind == UiKind::FilledImage ? std::clamp(e.fill, 0.0f, 1.0f) : 1.0f;
        if (share <= 0.0f) return;
        AddQuad(vertices_, transform,
                {e.position, e.position + e.size * Vec2{share, 1.0f}, solid, solid}, color);
        return;
    }
    AddText(e, font, color);
}

float UiBatch::OutlineWidth(float fontSize) {
    // Two pixels at least, so small print still has a ring wider than its own anti-aliasing;
    // a fourteenth of the letter height keeps thin strokes open at large sizes.
    return std::max(2.0f, std::round(fontSize / 14.0f));
}

void UiBatch::AddText(const UiDraw& e, const FontAtlas& font, const Color& color) {
    glyphs_.clear();
    const Vec2 block = font.Layout(e.text, e.fontSize, e.align, glyphs_);
    const float share = std::clamp(e.align, 0, 2) * 0.5f;
    const Vec2 origin{e.position.x + (e.size.x - block.x) * share,
                      e.position.y + (e.size.y > 0.0f ? (e.size.y - block.y) * 0.5f : 0.0f)};
    const BoxTransform transform(e);
    Color outline = e.outline;
    outline.a *= std::clamp(e.opacity, 0.0f, 1.0f);
    if (outline.a > 0.0f) {
        const float screenScale = std::max({std::abs(e.scale.x), std::abs(e.scale.y), 1e-3f});
        AddRings(vertices_, transform, glyphs_, origin, outline, OutlineWidth(e.fontSize),
                 screenScale);
    }
    AddGlyphs(vertices_, transform, glyphs_, origin, color);
}

// A ring is a band of quads between the rim and an inner rim `ring` pixels in; a disc is the
// same band with its inner rim shrunk to the centre.
void UiBatch::AddRound(const UiDraw& e, Color color, Vec2 solidUv) {
    const Vec2 outer = e.size * 0.5f;
    const float smaller = std::min(outer.x, outer.y);
    if (smaller <= 0.0f) return;
    const float ring = e.ring > 0.0f ? std::min(e.ring, smaller) : smaller;
    const Vec2 inner = outer * (1.0f - ring / smaller);
    const Vec2 centre = e.position + outer;
    const BoxTransform transform(e);
    const int segments =
        Segments(std::max(outer.x, outer.y) * std::max(std::abs(e.scale.x), std::abs(e.scale.y)));
    auto at = [&](Vec2 radii, int i) {
        const float turn = 6.28318531f * static_cast<float>(i) / static_cast<float>(segments);
        return UiVertex{transform(centre + radii * Vec2{std::cos(turn), std::sin(turn)}), solidUv,
                        color};
    };
    for (int i = 0; i < segments; ++i) {
        const UiVertex a = at(outer, i);
        const UiVertex b = at(outer, i + 1);
        const UiVertex c = at(inner, i + 1);
        const UiVertex d = at(inner, i);
        for (const UiVertex& v : {a, b, c, a, c, d}) vertices_.push_back(v);
    }
}

}  // namespace wf
