/*
 * Tests whether two rotated boxes overlap. The constructor combines body pose and shape into a
 * world centre, three unit axes and half sizes; Overlaps then looks for an axis along which the
 * boxes are apart.
 */
#include "platform/physics/OrientedBox.h"

#include <cmath>

namespace wf {

namespace {

// Keeps the test from calling near-parallel edges apart through rounding; it errs towards overlap.
constexpr float kParallelSlack = 1e-6f;

}  // namespace

// The shape's offset is turned by the body before it is added. The rotation is normalized because
// mat3_cast gives unit axes only for a unit quaternion.
OrientedBox::OrientedBox(const Pose& bodyPose, const BoxShape& shape)
    : centre_(bodyPose.position + bodyPose.rotation * shape.localPosition),
      axes_(glm::mat3_cast(glm::normalize(bodyPose.rotation * shape.localRotation))),
      half_(shape.halfExtents) {}

OrientedBox OrientedBox::Inflated(float metres) const {
    OrientedBox grown = *this;
    // Each face moves out by metres, so the full width grows by twice that.
    grown.half_ += Vec3(metres);
    return grown;
}

// Separating axis test over the 15 candidate axes, worked in this box's frame.
bool OrientedBox::Overlaps(const OrientedBox& other) const {
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(axes_[i], other.axes_[j]);
            absR[i][j] = std::abs(r[i][j]) + kParallelSlack;
        }
    }
    const Vec3 offset = other.centre_ - centre_;
    const Vec3 t(glm::dot(offset, axes_[0]), glm::dot(offset, axes_[1]),
                 glm::dot(offset, axes_[2]));
    const Vec3& a = half_;
    const Vec3& b = other.half_;

    for (int i = 0; i < 3; ++i) {
        const float reachB = b[0] * absR[i][0] + b[1] * absR[i][1] + b[2] * absR[i][2];
        // With aligned boxes of half size 1 and centres 2.5 apart, 2.5 > 1 + 1 separates them.
        // Boxes that just touch count as overlapping.
        if (std::abs(t[i]) > a[i] + reachB) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float reachA = a[0] * absR[0][j] + a[1] * absR[1][j] + a[2] * absR[2][j];
        const float along = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(along) > reachA + b[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float reachA = a[i1] * absR[i2][j] + a[i2] * absR[i1][j];
            const float reachB = b[j1] * absR[i][j2] + b[j2] * absR[i][j1];
            // The cross product axis is not unit length, but both sides scale alike. For parallel
            // edges both shrink to about 0, where the slack decides.
            if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > reachA + reachB) return false;
        }
    }
    return true;
}

}  // namespace wf
