#pragma once

#include "platform/core/Math.h"

namespace wf {

/// A short shake of the follow camera, one of the engine's services. Whoever sees the player's
/// car take a hit calls Shake; the camera advances it on game time and reads the offset. The
/// offset is a fixed function of the time since the hit, so it comes out the same whatever the
/// frame rate, and it never reaches the match itself.
class CameraShake {
  public:
    /// Seconds a full shake lasts.
    static constexpr float kSeconds = 0.4f;

    /// Starts a shake of `strength` 0..1 (clamped), unless a stronger one is still running.
    void Shake(float strength);
    /// Lets `seconds` of game time pass; called by the camera once a frame.
    void Advance(float seconds);
    /// 0..1: what is left of the running shake; falls to 0 over kSeconds.
    float Strength() const;
    /// Where the lens stands this instant, on the screen's right and up axes, each -1..1,
    /// already scaled by Strength().
    Vec2 Offset() const;

  private:
    float strength_ = 0.0f;
    float age_ = kSeconds;
};

}  // namespace wf
