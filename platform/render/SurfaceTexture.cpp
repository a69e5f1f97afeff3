/*
 * Paints each pattern into its own layer of an array texture, builds the mip chain from those
 * layers and sets how the texture is filtered. Create has to run before Bind or Levels, both of
 * which use the texture it makes. The anisotropy it settles on is kept for callers to read.
 */
#include "platform/render/SurfaceTexture.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/render/GlDriver.h"
#include "platform/render/PatternPainter.h"
#include "platform/render/RenderTypes.h"

namespace wf {

namespace {

// Software rasterisers filter anisotropically by brute force: on llvmpipe even 2x cuts a match
// from about ten frames a second to a quarter of one. They get trilinear filtering alone.
float SupportedAnisotropy() {
    if (GlDriver::Software()) return 1.0f;
    // Anisotropic filtering is core from GL 4.6; below that either extension will do. Without one
    // the limit must not be queried, as the enum would be unknown.
    if (epoxy_gl_version() < 46 && !epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") &&
        !epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))
        return 1.0f;
    GLfloat most = 1.0f;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
    return std::clamp(most, 1.0f, SurfaceTexture::kWantedAnisotropy);
}

}  // namespace

SurfaceTexture::~SurfaceTexture() {
    if (texture_ != 0) glDeleteTextures(1, &texture_);
}

int SurfaceTexture::LevelCount(int size) {
    int levels = 1;
    // Halves rounding down, as GL does for mip sizes: 256 gives 9 levels, and 5 goes 5, 2, 1 for
    // 3.
    while (size > 1) {
        size /= 2;
        ++levels;
    }
    return levels;
}

void SurfaceTexture::Create() {
    constexpr int kSize = PatternPainter::kSize;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, kSize, kSize, kMeshPatternCount, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int layer = 0; layer < kMeshPatternCount; ++layer) {
        const auto pixels = PatternPainter::Paint(layer);
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, kSize, kSize, 1, GL_RGBA,
                        GL_UNSIGNED_BYTE, pixels.data());
    }
    // Must follow the last layer's upload, since the smaller levels are computed from what level 0
    // holds now.
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    anisotropy_ = SupportedAnisotropy();
    if (anisotropy_ > 1.0f)
        glTexParameterf(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy_);
}

void SurfaceTexture::Bind(int unit) const {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
    // Unit 0 is made active again so that later texture calls that name no unit do not land on
    // this one.
    glActiveTexture(GL_TEXTURE0);
}

int SurfaceTexture::Levels() const {
    glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
    // Levels past the last one read as zero wide.
    constexpr int kMostLevels = 16;
    int levels = 0;
    GLint width = 1;
    while (levels < kMostLevels) {
        // Cleared before each query, so one that fails and writes nothing ends the loop instead of
        // repeating the last width.
        width = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D_ARRAY, levels, GL_TEXTURE_WIDTH, &width);
        if (width <= 0) break;
        ++levels;
    }
    return levels;
}

}  // namespace wf
