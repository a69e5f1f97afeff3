#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/core/Math.h"

namespace wf {

class SceneObject;
class PlayerVehicle;

/// Watches every drivable car of a headless match and remembers the longest time any of them
/// sat in one place (within 1.5 m) while its driver was asking for throttle. It looks only at the
/// cars of the running match manager's two teams and the player's car, so wrecks and the rest of
/// the scene cost it nothing however long the match runs.
class StuckWatch {
  public:
    /// Watches the match whose player's car `player` holds; it must outlive the watch.
    explicit StuckWatch(const PlayerVehicle& player) : player_(player) {}

    /// Call once per frame with the game clock's time in seconds.
    void Sample(double now);
    double LongestSeconds() const { return longest_; }

  private:
    struct Track {
        Vec3 anchor{0.0f};
        double since = 0.0;
        double lastSeen = 0.0;
    };
    void Watch(SceneObject& car, double now);
    void CollectCars();

    const PlayerVehicle& player_;
    std::map<std::uint64_t, Track> tracks_;
    std::vector<SceneObject*> cars_;  ///< this frame's cars; kept to reuse its storage
    double longest_ = 0.0;
};

}  // namespace wf
