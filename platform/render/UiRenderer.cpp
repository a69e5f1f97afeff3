#include "platform/render/UiRenderer.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace wf {

namespace {

constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in vec2 aRing;
out vec2 vUv;
flat out vec4 vColor;
flat out vec4 vOutline;
flat out vec2 vRing;
void main() {
    vUv = aUv;
    // A quad's colours are the same at every corner, so they are encoded here, not per pixel.
    vColor = vec4(ToDisplay(aColor.rgb), aColor.a);
    vOutline = vec4(ToDisplay(aOutline.rgb), aOutline.a);
    vRing = aRing;
    gl_Position = vec4(aPos.x / uViewport.x * 2.0 - 1.0, 1.0 - aPos.y / uViewport.y * 2.0, 0.0, 1.0);
}
)";

constexpr const char* kFragment = R"(
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vOutline;
flat in vec2 vRing;
uniform sampler2D uAtlas;
out vec4 outColor;
void main() {
    vec2 atlas = texture(uAtlas, vUv).rg;  // coverage, and distance from the letter's edge
    float fill = vColor.a * atlas.r;
    float fromEdge = atlas.g * RING_REACH;
    float ring = vOutline.a * clamp((vRing.x - fromEdge) / max(vRing.y, 1e-4) + 0.5, 0.0, 1.0);
    float under = ring * (1.0 - fill);
    outColor = vec4(vColor.rgb * fill + vOutline.rgb * under, fill + under);
}
)";

constexpr int kAtlasUnit = 0;

}  // namespace

UiRenderer::~UiRenderer() {
    if (atlasTexture_ != 0) glDeleteTextures(1, &atlasTexture_);
}

bool UiRenderer::Create(const std::string& fontPath, std::string& error) {
    const std::string reach =
        "const float RING_REACH = " + std::to_string(FontAtlas::kRingReach) + ";\n";
    if (!program_.Build("interface", kVertex, reach + kFragment)) {
        error = program_.Error();
        return false;
    }
    program_.SetInt("uAtlas", kAtlasUnit);
    font_.Load(fontPath);
    glGenTextures(1, &atlasTexture_);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> texels(font_.Pixels().size() * 2);
    for (std::size_t i = 0; i < font_.Pixels().size(); ++i) {
        texels[2 * i] = font_.Pixels()[i];
        texels[2 * i + 1] = font_.Distances()[i];
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, FontAtlas::kAtlasSize, FontAtlas::kAtlasSize, 0, GL_RG,
                 GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    stream_.Create(sizeof(UiVertex),
                   {{2, offsetof(UiVertex, position)},
                    {2, offsetof(UiVertex, uv)},
                    {4, offsetof(UiVertex, color)},
                    {4, offsetof(UiVertex, outline)},
                    {2, offsetof(UiVertex, ring)}},
                   false);
    return true;
}

void UiRenderer::Draw(const std::vector<UiDraw>& elements, RenderStats& stats) {
    batch_.Build(elements, font_);
    const std::vector<UiVertex>& vertices = batch_.Vertices();
    // Uploaded even when empty, so the stream's count drops to zero and last frame's triangles are
    // forgotten.
    stream_.Upload(vertices.data(), vertices.size());
    if (vertices.empty()) return;
    program_.Use();
    glActiveTexture(GL_TEXTURE0 + kAtlasUnit);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    stream_.DrawTriangles();
    ++stats.drawCalls;
    stats.triangles += static_cast<std::int64_t>(vertices.size() / 3);
}

}  // namespace wf
