#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"

namespace wf {

/// A box-shaped collider. On an object with a physical body (or below one) it is part of that
/// body; elsewhere it is static scenery. A trigger box reports entries instead of colliding.
class BoxCollider : public Component {
  public:
    enum Navigation { kObstacle = 0, kWalkable = 1, kIgnored = 2 };

    Vec3 center{0.0f};  ///< local offset of the box centre, metres before the object's scale
    Vec3 size{1.0f};    ///< local size, metres before the object's scale
    bool isTrigger = false;
    /// How static scenery counts for computer drivers' navigation (obstacle, walkable, ignored).
    int navigation = kObstacle;

    /// Half extents in world metres (object scale applied).
    Vec3 WorldHalfExtents() const;

    static void Describe(ComponentInfoBuilder<BoxCollider>& d);

  protected:
    /// Refuses a box whose world size or place lies beyond kFarthest: the physics and the
    /// drivers' navigation grid are sized from the boxes, and no arena comes near it.
    std::string CheckExtent() const;

    void OnShown() override;
    void OnHidden() override;
};

}  // namespace wf
