#pragma once

namespace wf {

/// Game time and real time. Game time runs at `timeScale` times real time; a paused game
/// (scale 0) does not advance it. All durations are seconds.
class GameClock {
  public:
    static constexpr float kFixedStep = 1.0f / 60.0f;
    /// A frame longer than this (a hitch, a debugger stop) is counted as this long.
    static constexpr float kMaxFrame = 1.0f / 3.0f;

    /// Starts a frame that took `realSeconds` of wall time.
    void BeginFrame(float realSeconds);

    float TimeScale() const { return timeScale_; }
    /// 0 pauses; negative values are taken as 0.
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

    /// Scaled duration of this frame.
    float FrameTime() const { return frameTime_; }
    /// Unscaled duration of this frame (capped at kMaxFrame).
    float RealFrameTime() const { return realFrameTime_; }
    /// Real frame time smoothed over recent frames, for displays and effects.
    float SmoothedFrameTime() const { return smoothed_; }
    /// The smoothed frame time in game time (times the time scale): 0 while paused.
    float SmoothedGameFrameTime() const { return smoothed_ * timeScale_; }
    /// Scaled seconds since the clock started.
    double Time() const { return time_; }
    /// Unscaled seconds since the clock started.
    double RealTime() const { return realTime_; }
    long long FrameCount() const { return frames_; }

    /// Tells the physics loop how many fixed steps this frame holds (at most 5 so a slow frame
    /// never spirals); consumes them from the accumulator.
    int TakeFixedSteps();

  private:
    float timeScale_ = 1.0f;
    float frameTime_ = 0.0f;
    float realFrameTime_ = 0.0f;
    float smoothed_ = kFixedStep;
    double time_ = 0.0;
    double realTime_ = 0.0;
    double accumulator_ = 0.0;
    long long frames_ = 0;
};

}  // namespace wf
