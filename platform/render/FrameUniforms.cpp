/*
 * Packs a frame's camera, light, fog, sky and viewport values into one std140 block and sends it
 * to a uniform buffer at the binding point the shader programs share. Create must run before
 * Upload, because Upload writes into storage that Create allocates. Upload fills a whole Block in
 * memory and replaces the buffer's contents in one call, with several flags and scalars riding in
 * w components.
 */
#include "platform/render/FrameUniforms.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/render/ShaderProgram.h"

namespace wf {

namespace {

// Mirrors the std140 block in ShaderProgram's prelude: only mat4 and vec4, so no padding.
struct Block {
    // Copied to the GPU byte for byte, so order and types here must change together with the
    // shader's block.
    Mat4 viewProj;
    Mat4 lightMatrix;
    glm::vec4 cameraPos;
    glm::vec4 cameraRight;
    glm::vec4 cameraUp;
    glm::vec4 lightDir;
    glm::vec4 lightColor;
    glm::vec4 fogColor;
    glm::vec4 fogParams;
    glm::vec4 viewport;
    Mat4 inverseViewProj;
    glm::vec4 skyZenith;
    glm::vec4 skyHorizon;
    Mat4 keptLightMatrix;
};

glm::vec4 Rgb(const Color& c, float w) {
    return {c.r, c.g, c.b, w};
}

// Gives a unit vector; a zero, tiny or non-finite direction becomes straight down, so the shaders
// never receive NaN from the division.
Vec3 LightDirection(const Vec3& d) {
    const float len = glm::length(d);
    return std::isfinite(len) && len > 1e-6f ? d / len : Vec3{0, -1, 0};
}

}  // namespace

FrameUniforms::~FrameUniforms() {
    if (buffer_ != 0) glDeleteBuffers(1, &buffer_);
}

void FrameUniforms::Create() {
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_UNIFORM_BUFFER, buffer_);
    glBufferData(GL_UNIFORM_BUFFER, sizeof(Block), nullptr, GL_DYNAMIC_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, ShaderProgram::kFrameBlockBinding, buffer_);
}

void FrameUniforms::Upload(const CameraMatrices& camera, const RenderFrame& frame,
                           const Mat4& lightMatrix, const Mat4& keptLightMatrix, Vec2 viewport) {
    const FogSettings& fog = frame.fog;
    Block block{};
    block.viewProj = camera.viewProjection;
    block.lightMatrix = lightMatrix;
    block.cameraPos = {camera.position, 1.0f};
    block.cameraRight = {camera.right, 0.0f};
    block.cameraUp = {camera.up, 0.0f};
    block.lightDir = {LightDirection(frame.light.direction),
                      std::clamp(frame.light.ambient, 0.0f, 1.0f)};
    // The mesh shader skips its shadow lookups when this w is below 0.5.
    block.lightColor = Rgb(frame.light.color, frame.light.shadows ? 1.0f : 0.0f);
    block.fogColor = Rgb(fog.color, fog.enabled ? 1.0f : 0.0f);
    block.fogParams = {fog.start, fog.end, std::max(fog.density, 0.0f),
                       static_cast<float>(fog.mode)};
    block.viewport = {viewport, 0.0f, 0.0f};
    block.inverseViewProj = glm::inverse(camera.viewProjection);
    block.skyZenith = Rgb(frame.sky.zenith, 1.0f);
    block.skyHorizon = Rgb(frame.sky.horizon, 1.0f);
    block.keptLightMatrix = keptLightMatrix;
    // Also binds the general GL_UNIFORM_BUFFER target, through which the next call writes.
    glBindBufferBase(GL_UNIFORM_BUFFER, ShaderProgram::kFrameBlockBinding, buffer_);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(Block), &block);
}

}  // namespace wf
