#pragma once

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/render/CameraMatrices.h"
#include "platform/render/RenderTypes.h"

namespace wf {

/// The frame-wide values every shader reads (camera, light, fog, viewport), uploaded once per
/// frame to the uniform block that ShaderProgram's prelude declares.
class FrameUniforms {
  public:
    FrameUniforms() = default;
    ~FrameUniforms();
    FrameUniforms(const FrameUniforms&) = delete;
    FrameUniforms& operator=(const FrameUniforms&) = delete;

    /// Needs a current GL context.
    void Create();
    /// viewport is in pixels; lightMatrix and keptLightMatrix map world to the clip space of the
    /// moving and the kept shadow maps.
    void Upload(const CameraMatrices& camera, const RenderFrame& frame, const Mat4& lightMatrix,
                const Mat4& keptLightMatrix, Vec2 viewport);

  private:
    std::uint32_t buffer_ = 0;
};

}  // namespace wf
