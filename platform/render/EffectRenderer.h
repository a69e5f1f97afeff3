#pragma once

#include <string>
#include <vector>

#include "platform/render/CameraMatrices.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/VertexStream.h"

namespace wf {

/// Fire, smoke, flashes and sparks as soft camera-facing billboards, blended premultiplied
/// so that glowing particles add light while smoke darkens, all in one draw call.
class EffectRenderer {
  public:
    /// Needs a current GL context; false with the reason in error.
    bool Create(std::string& error);
    /// Steps the particles to this frame's effects and draws them far to near; expects depth
    /// testing on, depth writes off and premultiplied blending.
    void Draw(const std::vector<EffectDraw>& effects, const CameraMatrices& camera,
              RenderStats& stats);

  private:
    ParticleSystem particles_;
    std::vector<Particle> sorted_;
    ShaderProgram program_;
    VertexStream stream_;
};

}  // namespace wf
