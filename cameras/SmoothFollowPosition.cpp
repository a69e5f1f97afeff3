/*
 * Places the owner relative to its target late in each frame, taking x and z straight from the
 * target and moving y only part of the way. The owner's current height is the only state carried
 * from frame to frame.
 */
#include "cameras/SmoothFollowPosition.h"

#include <algorithm>

#include "platform/core/Math.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameClock.h"

namespace wf {

void smoothFollowPosition::OnLateFrame() {
    const SceneObject* followed = target.Get();
    if (!followed) return;
    Placement& placement = Owner().placement;
    const Vec3 goal = followed->placement.Position();
    const float frame = GetScene().Clock().FrameTime();
    const float current = placement.Position().y;
    // With heightDamping 3 and a 0.02 s frame the share is 0.06, so a gap of 5 closes by 0.3. The
    // clamp keeps a long frame from overshooting the goal.
    const float h =
        current + (goal.y + height - current) * std::clamp(heightDamping * frame, 0.0f, 1.0f);
    placement.SetPosition({goal.x, h, goal.z - distance});
}

void smoothFollowPosition::Describe(ComponentInfoBuilder<smoothFollowPosition>& d) {
    d.Name("smoothFollowPosition");
    d.Field("target", &smoothFollowPosition::target);
    d.Field("distance", &smoothFollowPosition::distance);
    d.Field("height", &smoothFollowPosition::height);
    d.Field("heightDamping", &smoothFollowPosition::heightDamping);
}

}  // namespace wf
