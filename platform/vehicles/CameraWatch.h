#pragma once

#include "platform/core/Math.h"

namespace wf {

class Scene;

/// What the follow camera showed over a run, for the runners' --stats: sampled once a frame
/// after the frame's late hooks, headless or in a window, from the cars' boxes and the camera's
/// lens alone.
class CameraWatch {
  public:
    /// Looks at the open scene's follow camera (the object tagged "FollowCamera") as it stands
    /// now; frames without it or without a player's vehicle are not counted.
    void Sample(const Scene& scene, float aspect);

    long long Frames() const { return frames_; }
    /// Frames whose eye, grown by the near plane's reach, stood inside any car's box.
    long long InsideCarFrames() const { return insideCarFrames_; }
    /// The most of the screen, 0..1, that the car nearest the eye covered in one frame, leaving
    /// out the player's own car and any car drawn see-through that frame.
    float MostNearestCarCover() const { return mostNearestCarCover_; }
    /// The same for the player's own car alone.
    float MostPlayerCarCover() const { return mostPlayerCarCover_; }
    /// The highest the camera rose over the player's car (FollowCamera::Lift), 0..1.
    float MostLift() const { return mostLift_; }

  private:
    long long frames_ = 0;
    long long insideCarFrames_ = 0;
    float mostNearestCarCover_ = 0.0f;
    float mostPlayerCarCover_ = 0.0f;
    float mostLift_ = 0.0f;
};

}  // namespace wf
