#pragma once

#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace wf {

/// A box placed in world space, for exact overlap tests. The physics library's own queries round
/// box edges by its collision margin, which makes boxes that meet edge to edge look apart.
class OrientedBox {
  public:
    /// The box of `shape` on a body placed at `bodyPose`.
    OrientedBox(const Pose& bodyPose, const BoxShape& shape);

    /// True when the volumes share at least a point (boxes that just touch overlap).
    bool Overlaps(const OrientedBox& other) const;
    /// The same box grown by `metres` on every side.
    OrientedBox Inflated(float metres) const;

  private:
    Vec3 centre_;
    /// Columns are the box's unit axes in world space.
    glm::mat3 axes_;
    Vec3 half_;
};

}  // namespace wf
