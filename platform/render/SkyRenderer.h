#pragma once

#include <cstdint>
#include <string>

#include "platform/render/RenderTypes.h"
#include "platform/render/ShaderProgram.h"

namespace wf {

/// Fills the picture with the sky (SkySettings): one screen-covering triangle whose pixels look
/// up the gradient and the sun along their own view ray. Drawn after the opaque meshes on the
/// far plane, so that only the pixels no mesh covers pay for it.
class SkyRenderer {
  public:
    SkyRenderer() = default;
    ~SkyRenderer();
    SkyRenderer(const SkyRenderer&) = delete;
    SkyRenderer& operator=(const SkyRenderer&) = delete;

    /// Needs a current GL context; false with the reason in error.
    bool Create(std::string& error);
    /// Leaves depth writes, blending and face culling off and the depth test at less-or-equal.
    void Draw(RenderStats& stats) const;

  private:
    ShaderProgram program_;
    std::uint32_t vertexArray_ = 0;
};

}  // namespace wf
