#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/CameraMatrices.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/VertexStream.h"

namespace wf {

/// World-space lines (the laser) as quads of a fixed pixel width that always face the camera.
class LineRenderer {
  public:
    /// Needs a current GL context; false with the reason in error.
    bool Create(std::string& error);
    /// Lines partly behind the camera are cut at the near plane; wholly behind, skipped.
    void Draw(const std::vector<LineDraw>& lines, const CameraMatrices& camera, RenderStats& stats);

  private:
    struct Segment {
        Vec3 from;
        float width;
        Vec3 to;
        float unused;
        Color color;
    };
    std::vector<Segment> segments_;
    ShaderProgram program_;
    VertexStream stream_;
};

}  // namespace wf
