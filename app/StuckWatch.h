#pragma once

#include <map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Handle.h"

namespace wf {

class Scene;

/// Watches every drivable car of a headless match and remembers the longest time any of them
/// sat in one place (within 1.5 m) while its driver was asking for throttle.
class StuckWatch {
  public:
    /// Call once per frame with the game clock's time in seconds.
    void Sample(Scene& scene, double now);
    double LongestSeconds() const { return longest_; }

  private:
    struct Track {
        Vec3 anchor{0.0f};
        double since = 0.0;
        double lastSeen = 0.0;
    };
    std::map<std::uint64_t, Track> tracks_;
    double longest_ = 0.0;
};

}  // namespace wf
