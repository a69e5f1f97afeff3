#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Ref.h"

namespace wf {

class Scene;
class SceneObject;

/// Where a car joins a match already under way: the first of its spawn points that no car stands
/// on, or clear floor beside the least crowded one when all are taken. A car dropped onto one
/// that sits on its spawn point locks with it for good, so every car that comes back (a team's
/// replacement, the player's own) is placed through here.
class SpawnSpot {
  public:
    struct Pose {
        Vec3 position{0.0f};
        Quat rotation = kIdentityRotation;
    };

    /// `points` in order of preference; missing entries are skipped. `prototype`, the car's
    /// template, gives the room it needs (null: a default car's). `who` names the caller in the
    /// log. None when no point exists.
    static std::optional<Pose> Choose(const Scene& scene, const SceneObject* prototype,
                                      const std::vector<Ref<SceneObject>>& points,
                                      const std::string& who);

  private:
    /// Metres, seen from above, from `at` to the nearest car of the match; huge when none.
    static float NearestCarDistance(const Scene& scene, const Vec3& at);
    /// A clear spot on the floor beside `point`; none without an arena mesh or when every spot
    /// round it is taken.
    static std::optional<Pose> Beside(const Scene& scene, const SceneObject* prototype,
                                      const SceneObject& point);
};

}  // namespace wf
