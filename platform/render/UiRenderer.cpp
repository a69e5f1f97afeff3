/*
 * Draws the interface by having the batch turn the element list into triangles, streaming them to
 * the GPU and drawing them with one program and one atlas texture. Create builds the program,
 * fills the atlas and lays out the stream, and must succeed before Draw. Solid shapes sample the
 * atlas as text does, which is what lets them share a draw call.
 */
#include "platform/render/UiRenderer.h"

#include <epoxy/gl.h>

#include <cstddef>

namespace wf {

namespace {

// Maps pixels with a top-left origin to clip space: in a viewport 800 wide, x = 200 becomes -0.5,
// while y = 0 becomes 1, the top edge.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos.x / uViewport.x * 2.0 - 1.0, 1.0 - aPos.y / uViewport.y * 2.0, 0.0, 1.0);
}
)";

// The atlas's red channel is coverage. Colour is multiplied by alpha after ToDisplay, to suit
// premultiplied blending.
constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 outColor;
void main() {
    float a = vColor.a * texture(uAtlas, vUv).r;
    outColor = vec4(ToDisplay(vColor.rgb) * a, a);
}
)";

constexpr int kAtlasUnit = 0;

}  // namespace

UiRenderer::~UiRenderer() {
    if (atlasTexture_ != 0) glDeleteTextures(1, &atlasTexture_);
}

bool UiRenderer::Create(const std::string& fontPath, std::string& error) {
    if (!program_.Build("interface", kVertex, kFragment)) {
        error = program_.Error();
        return false;
    }
    program_.SetInt("uAtlas", kAtlasUnit);
    font_.Load(fontPath);
    glGenTextures(1, &atlasTexture_);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kAtlasSize, FontAtlas::kAtlasSize, 0, GL_RED,
                 GL_UNSIGNED_BYTE, font_.Pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The order fixes the attribute locations, so it must match locations 0, 1 and 2 in kVertex.
    stream_.Create(sizeof(UiVertex),
                   {{2, offsetof(UiVertex, position)},
                    {2, offsetof(UiVertex, uv)},
                    {4, offsetof(UiVertex, color)}},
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
