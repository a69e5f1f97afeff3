/*
 * Draws all particles as one batch of camera-facing quads. Each Draw advances the particle system,
 * drops what lies behind the camera, sorts the rest by depth and uploads it, and the vertex shader
 * expands each particle into a quad. Create has to succeed before the first Draw.
 */
#include "platform/render/EffectRenderer.h"

#include <algorithm>
#include <cstddef>

namespace wf {

namespace {

// The corner comes from gl_VertexID alone: 0 to 3 give (-1,-1), (1,-1), (-1,1) and (1,1). Fog is
// taken at the particle's centre, so a quad is fogged evenly.
constexpr const char* kVertex = R"(
layout(location = 0) in vec3 iPosition;
layout(location = 1) in float iSize;
layout(location = 2) in vec4 iColor;
layout(location = 3) in float iRotation;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
    float c = cos(iRotation), s = sin(iRotation);
    vec2 turned = vec2(c * corner.x - s * corner.y, s * corner.x + c * corner.y);
    vec3 world = iPosition + (uCameraRight.xyz * turned.x + uCameraUp.xyz * turned.y) * (iSize * 0.5);
    float visible = FogVisibility(iPosition);
    // Glow fades into fog; what smoke covers turns to fog colour.
    vColor = vec4(iColor.rgb * visible + ToDisplay(uFogColor.rgb) * iColor.a * (1.0 - visible), iColor.a);
    vCorner = corner;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// The falloff reaches zero at r = 1, so the quad's corners, at about 1.41, never show.
constexpr const char* kFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 outColor;
void main() {
    float r = length(vCorner);
    float soft = 1.0 - smoothstep(0.15, 1.0, r);
    soft *= soft;
    // Particle colours are already display values: glow adds up on the encoded picture, and
    // encoding each particle on its own would wash overlapping flames out to white.
    outColor = vColor * soft;
}
)";

}  // namespace

bool EffectRenderer::Create(std::string& error) {
    if (!program_.Build("effects", kVertex, kFragment)) {
        error = program_.Error();
        return false;
    }
    // The list follows the shader's locations 0 to 3, so a change to one needs the same change to
    // the other.
    stream_.Create(sizeof(Particle),
                   {{3, offsetof(Particle, position)},
                    {1, offsetof(Particle, size)},
                    {4, offsetof(Particle, color)},
                    {1, offsetof(Particle, rotation)}},
                   true);
    return true;
}

void EffectRenderer::Draw(const std::vector<EffectDraw>& effects, const CameraMatrices& camera,
                          RenderStats& stats) {
    particles_.Update(effects);
    sorted_ = particles_.Particles();
    // The margin keeps quads whose centre is just behind the camera: size 2 stays at depth -1 and
    // goes below -2.
    std::erase_if(sorted_, [&](const Particle& p) { return camera.Depth(p.position) < -p.size; });
    std::sort(sorted_.begin(), sorted_.end(), [&](const Particle& a, const Particle& b) {
        return camera.Depth(a.position) > camera.Depth(b.position);
    });
    stream_.Upload(sorted_.data(), sorted_.size());
    if (sorted_.empty()) return;
    program_.Use();
    stream_.DrawQuads();
    ++stats.drawCalls;
    stats.triangles += static_cast<std::int64_t>(sorted_.size()) * 2;
}

}  // namespace wf
