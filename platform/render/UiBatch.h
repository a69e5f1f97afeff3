#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/RenderTypes.h"

namespace wf {

/// A corner of an interface triangle: drawable pixels (top-left origin), atlas coordinate and
/// straight (not premultiplied) colour; and for an outline, its colour and its ring.
struct UiVertex {
    Vec2 position{};
    Vec2 uv{};
    Color color;
    /// Alpha 0 for everything but the quads that ring letters.
    Color outline{0.0f, 0.0f, 0.0f, 0.0f};
    /// The ring's reach past the letters' edge and the size of a screen pixel, both in atlas
    /// texels.
    Vec2 ring{};
};

/// Turns the frame's interface list into one triangle list that keeps painter's order, so the
/// whole interface is a single draw call. Needs no GL.
class UiBatch {
  public:
    /// Rebuilds the triangles; text is left out when the font did not load.
    void Build(const std::vector<UiDraw>& elements, const FontAtlas& font);
    const std::vector<UiVertex>& Vertices() const { return vertices_; }
    /// Pixels the outline of text `fontSize` pixels high reaches past its letters: at least two.
    static float OutlineWidth(float fontSize);

  private:
    void AddElement(const UiDraw& element, const FontAtlas& font);
    void AddText(const UiDraw& element, const FontAtlas& font, const Color& color);
    void AddRound(const UiDraw& element, Color color, Vec2 solidUv);

    std::vector<UiVertex> vertices_;
    std::vector<GlyphQuad> glyphs_;
};

}  // namespace wf
