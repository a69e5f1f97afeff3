/*
 * Turns world-space lines into screen-facing quads. Draw cuts each line at the near plane on the
 * CPU, streams the surviving segments, and the vertex shader widens each one in pixels. Create
 * must succeed first, as it builds the program and the stream layout that Draw uses.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace wf {

namespace {

constexpr const char* kVertex = R"(
layout(location = 0) in vec4 iFrom;  // w: half the width, in pixels
layout(location = 1) in vec4 iTo;
layout(location = 2) in vec4 iColor;
out vec4 vColor;
out float vAcross;
void main() {
    float along = float(gl_VertexID >> 1);
    float side = float(gl_VertexID & 1) * 2.0 - 1.0;
    vec4 a = uViewProj * vec4(iFrom.xyz, 1.0);
    vec4 b = uViewProj * vec4(iTo.xyz, 1.0);
    vec2 dir = (b.xy / b.w - a.xy / a.w) * uViewport.xy;
    dir = length(dir) > 1e-5 ? normalize(dir) : vec2(1.0, 0.0);
    vec2 normal = vec2(-dir.y, dir.x);
    vec4 clip = along < 0.5 ? a : b;
    // one pixel wider than asked, for the soft edge the fragment shader fades out
    clip.xy += normal * side * (2.0 * iFrom.w + 1.0) / uViewport.xy * clip.w;
    float visible = FogVisibility(mix(iFrom.xyz, iTo.xyz, along));
    vColor = vec4(mix(uFogColor.rgb, iColor.rgb, visible), iColor.a);
    vAcross = side;
    gl_Position = clip;
}
)";

constexpr const char* kFragment = R"(
in vec4 vColor;
in float vAcross;
out vec4 outColor;
void main() {
    float a = vColor.a * (1.0 - smoothstep(0.6, 1.0, abs(vAcross)));
    outColor = vec4(ToDisplay(vColor.rgb) * a, a);
}
)";

}  // namespace

bool LineRenderer::Create(std::string& error) {
    if (!program_.Build("lines", kVertex, kFragment)) {
        error = program_.Error();
        return false;
    }
    // Each attribute reads four floats, so width arrives as iFrom.w and unused fills iTo.w.
    stream_.Create(
        sizeof(Segment),
        {{4, offsetof(Segment, from)}, {4, offsetof(Segment, to)}, {4, offsetof(Segment, color)}},
        true);
    return true;
}

void LineRenderer::Draw(const std::vector<LineDraw>& lines, const CameraMatrices& camera,
                        RenderStats& stats) {
    segments_.clear();
    // Just past the near plane, so the shader's division by w stays away from zero.
    const float nearest = camera.nearPlane * 1.01f;
    for (const LineDraw& line : lines) {
        Vec3 from = line.from, to = line.to;
        const float df = camera.Depth(from), dt = camera.Depth(to);
        if (!std::isfinite(df) || !std::isfinite(dt) || (df < nearest && dt < nearest)) continue;
        // At most one end is cut, and the depths then differ. With nearest 0.1, df -0.9 and dt
        // 1.1, the factor is 1.0 / 2.0, the midpoint.
        if (df < nearest) from = glm::mix(from, to, (nearest - df) / (dt - df));
        if (dt < nearest) to = glm::mix(to, from, (nearest - dt) / (df - dt));
        segments_.push_back(
            {from, std::clamp(line.width, 0.5f, 64.0f) * 0.5f, to, 0.0f, line.color});
    }
    stream_.Upload(segments_.data(), segments_.size());
    if (segments_.empty()) return;
    program_.Use();
    stream_.DrawQuads();
    ++stats.drawCalls;
    stats.triangles += static_cast<std::int64_t>(segments_.size()) * 2;
}

}  // namespace wf
