#pragma once

#include "platform/core/Math.h"
#include "platform/render/RenderTypes.h"

namespace wf {

/// A CameraView turned into GL matrices. The camera looks along its local +z while GL looks
/// along -z, so the view matrix mirrors z; that mirror also flips the winding of every
/// triangle on screen, which is why the renderer culls with clockwise front faces.
class CameraMatrices {
  public:
    /// aspect is width over height. Out-of-range views (zero fov, near >= far, a zero
    /// rotation) are clamped to something drawable rather than refused.
    static CameraMatrices From(const CameraView& view, float aspect);

    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Mat4 viewProjection{1.0f};
    Vec3 position{};
    Vec3 forward{0, 0, 1};
    Vec3 right{1, 0, 0};
    Vec3 up{0, 1, 0};
    /// Radians, after clamping.
    float verticalFov = 1.0f;
    float aspect = 1.0f;
    float nearPlane = 0.1f;
    float farPlane = 500.0f;

    /// Metres in front of the camera along its view direction; negative behind it.
    float Depth(const Vec3& world) const { return glm::dot(world - position, forward); }
};

}  // namespace wf
