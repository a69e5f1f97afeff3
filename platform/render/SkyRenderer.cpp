#include "platform/render/SkyRenderer.h"

#include <epoxy/gl.h>

namespace wf {

namespace {

// The far plane's world points are affine in screen position, so the view ray can be found at
// the three corners and interpolated: a software rasteriser then runs no matrix per pixel.
constexpr const char* kVertex = R"(
out vec3 vRay;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vec2 ndc = corner * 2.0 - 1.0;
    vec4 far = uInverseViewProj * vec4(ndc, 1.0, 1.0);
    vRay = far.xyz / far.w - uCameraPos.xyz;
    gl_Position = vec4(ndc, 1.0, 1.0);  // on the far plane, behind everything
}
)";

constexpr const char* kFragment = R"(
in vec3 vRay;
out vec4 outColor;
void main() {
    outColor = vec4(ToDisplay(SkyColour(normalize(vRay))), 1.0);
}
)";

}  // namespace

SkyRenderer::~SkyRenderer() {
    if (vertexArray_ != 0) glDeleteVertexArrays(1, &vertexArray_);
}

bool SkyRenderer::Create(std::string& error) {
    if (!program_.Build("sky", kVertex, kFragment)) {
        error = program_.Error();
        return false;
    }
    glGenVertexArrays(1, &vertexArray_);
    return true;
}

void SkyRenderer::Draw(RenderStats& stats) const {
    // Only where no mesh was drawn: the depth there is still the cleared far plane.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    program_.Use();
    glBindVertexArray(vertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats.drawCalls;
    ++stats.triangles;
}

}  // namespace wf
