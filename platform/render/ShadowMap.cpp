#include "platform/render/ShadowMap.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/GlDriver.h"

namespace wf {

namespace {

// Metres the light volume's width and height grow or shrink by at once.
constexpr float kExtentStep = 8.0f;

Vec3 SliceCorner(const CameraMatrices& c, float depth, float sx, float sy) {
    const float halfHeight = std::tan(c.verticalFov * 0.5f) * depth;
    return c.position + c.forward * depth + c.up * (sy * halfHeight) +
           c.right * (sx * halfHeight * c.aspect);
}

}  // namespace

ShadowMap::~ShadowMap() {
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_ != 0) glDeleteTextures(1, &texture_);
}

Mat4 ShadowMap::LightMatrix(const CameraMatrices& camera, const Vec3& lightDirection, float reach,
                            int mapSize) {
    const float len = glm::length(lightDirection);
    const Vec3 dir = std::isfinite(len) && len > 1e-6f ? lightDirection / len : Vec3{0, -1, 0};
    const float farDepth = std::clamp(reach, camera.nearPlane + 0.1f, camera.farPlane);
    Vec3 corners[8];
    Vec3 centre{0.0f};
    int n = 0;
    for (float depth : {camera.nearPlane, farDepth}) {
        for (float sx : {-1.0f, 1.0f}) {
            for (float sy : {-1.0f, 1.0f}) {
                corners[n] = SliceCorner(camera, depth, sx, sy);
                centre += corners[n++];
            }
        }
    }
    centre /= 8.0f;
    float radius = 0.0f;
    for (const Vec3& corner : corners) radius = std::max(radius, glm::length(corner - centre));
    radius = std::ceil(radius);  // a steady size keeps texels steady as the camera turns

    const Vec3 upHint = std::abs(dir.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    const Mat4 view = glm::lookAt(centre - dir * (radius + kCasterMargin), centre, upHint);
    // Across the sun's rays the map covers only the slice's own extent (far less than the sphere
    // when the camera looks level), so fewer casters reach it; the extent grows in whole steps,
    // which keeps texels steady while the camera turns a little.
    glm::vec2 low{radius}, high{-radius};
    for (const Vec3& corner : corners) {
        const glm::vec2 across{view * glm::vec4(corner, 1.0f)};
        low = glm::min(low, across);
        high = glm::max(high, across);
    }
    const glm::vec2 middle = (low + high) * 0.5f;
    const glm::vec2 half =
        glm::min(glm::ceil((high - low) * 0.5f / kExtentStep) * kExtentStep, glm::vec2{radius});
    const Mat4 projection = glm::ortho(middle.x - half.x, middle.x + half.x, middle.y - half.y,
                                       middle.y + half.y, 0.0f, 2.0f * radius + kCasterMargin);
    Mat4 light = projection * view;

    const float texelsPerUnit = static_cast<float>(std::max(mapSize, 1)) * 0.5f;
    const glm::vec4 origin = light * glm::vec4(0, 0, 0, 1);
    const glm::vec2 texel = glm::vec2(origin) * texelsPerUnit;
    const glm::vec2 snap = (glm::round(texel) - texel) / texelsPerUnit;
    light = glm::translate(Mat4{1.0f}, Vec3{snap, 0.0f}) * light;
    return light;
}

Mat4 ShadowMap::EnclosingMatrix(const Vec3& lightDirection, const MeshBounds& casters,
                                const MeshBounds& scene) {
    const float len = glm::length(lightDirection);
    const Vec3 dir = std::isfinite(len) && len > 1e-6f ? lightDirection / len : Vec3{0, -1, 0};
    const Vec3 upHint = std::abs(dir.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    // Seen from a fixed point, so that the whole steps below fall on the same lines whatever the
    // casters: a crate more or less leaves the other shadows' edges where they were.
    const Mat4 view = glm::lookAt(-dir, Vec3{0.0f}, upHint);
    const auto span = [&view](const MeshBounds& box, Vec3& low, Vec3& high) {
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 light{view * glm::vec4(box.Corner(corner), 1.0f)};
            low = glm::min(low, light);
            high = glm::max(high, light);
        }
    };
    Vec3 low{std::numeric_limits<float>::max()}, high{std::numeric_limits<float>::lowest()};
    span(casters, low, high);
    Vec3 deepLow = low, deepHigh = high;
    span(scene, deepLow, deepHigh);
    low.z = deepLow.z;
    high.z = deepHigh.z;
    // A metre round the casters keeps the filter's outer taps on the map.
    low = glm::floor((low - 1.0f) / kExtentStep) * kExtentStep;
    high = glm::ceil((high + 1.0f) / kExtentStep) * kExtentStep;
    // The view looks down -z, so the sun's side is +z.
    return glm::ortho(low.x, high.x, low.y, high.y, -high.z, -low.z) * view;
}

bool ShadowMap::ReachesVolume(const Mat4& lightFromLocal, const MeshBounds& bounds) {
    // Clip space: inside is -w <= x, y, z <= w. The box is out when all eight corners lie beyond
    // one and the same of those six planes.
    std::array<int, 6> beyond{};
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec4 clip = lightFromLocal * glm::vec4(bounds.Corner(corner), 1.0f);
        for (std::size_t axis = 0; axis < 3; ++axis) {
            const auto c = static_cast<glm::length_t>(axis);
            beyond[2 * axis] += clip[c] < -clip.w ? 1 : 0;
            beyond[2 * axis + 1] += clip[c] > clip.w ? 1 : 0;
        }
    }
    return std::none_of(beyond.begin(), beyond.end(), [](int n) { return n == 8; });
}

bool ShadowMap::Create(ShadowMapUse use) {
    size_ = use == ShadowMapUse::Kept ? kKeptSize : GlDriver::Software() ? kSoftwareSize : kSize;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size_, size_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float lit[4] = {1, 1, 1, 1};  // outside the map counts as lit
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, lit);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) glClear(GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

void ShadowMap::Begin() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);  // a masked clear would keep last frame's shadows
    glDisable(GL_BLEND);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);  // planes and open shapes must cast from both sides
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
}

void ShadowMap::End() const {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ShadowMap::BindTexture(int unit) const {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture_);
}

}  // namespace wf
