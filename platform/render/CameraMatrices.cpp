/*
 * Builds the camera's axes, view and projection from a CameraView, first replacing values that
 * would make the matrices degenerate.
 */
#include "platform/render/CameraMatrices.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace wf {

CameraMatrices CameraMatrices::From(const CameraView& view, float aspect) {
    CameraMatrices m;
    const float length = glm::length(view.rotation);
    const Quat rotation =
        std::isfinite(length) && length > 1e-6f ? view.rotation / length : kIdentityRotation;
    m.position = view.position;
    m.forward = rotation * Vec3{0, 0, 1};
    m.right = rotation * Vec3{1, 0, 0};
    m.up = rotation * Vec3{0, 1, 0};
    m.verticalFov = glm::radians(std::clamp(view.fovDegrees, 1.0f, 170.0f));
    m.aspect = aspect > 1e-4f ? aspect : 1.0f;
    m.nearPlane = std::max(view.nearPlane, 0.01f);
    // The far plane follows the clamped near plane: near 5 with far 2 gives 5 and 5.1.
    m.farPlane = std::max(view.farPlane, m.nearPlane + 0.1f);
    const Mat4 toLocal =
        glm::mat4_cast(glm::conjugate(rotation)) * glm::translate(Mat4{1.0f}, -view.position);
    // The mirror is applied last, after the world is in camera space, so it flips depth only.
    m.view = glm::scale(Mat4{1.0f}, Vec3{1, 1, -1}) * toLocal;
    m.projection = glm::perspective(m.verticalFov, m.aspect, m.nearPlane, m.farPlane);
    m.viewProjection = m.projection * m.view;
    return m;
}

}  // namespace wf
