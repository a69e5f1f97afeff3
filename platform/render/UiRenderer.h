#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/UiBatch.h"
#include "platform/render/VertexStream.h"

namespace wf {

/// The interface over the 3D picture: rectangles, filled images and text, in one draw call.
class UiRenderer {
  public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// Needs a current GL context. A font that cannot be read is logged once and only text is
    /// lost; false (with the reason in error) only for GL failures.
    bool Create(const std::string& fontPath, std::string& error);
    bool HasFont() const { return font_.Loaded(); }
    /// Expects depth testing off and premultiplied blending.
    void Draw(const std::vector<UiDraw>& elements, RenderStats& stats);

  private:
    FontAtlas font_;
    UiBatch batch_;
    ShaderProgram program_;
    VertexStream stream_;
    std::uint32_t atlasTexture_ = 0;
};

}  // namespace wf
