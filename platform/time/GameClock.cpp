#include "platform/time/GameClock.h"

#include <algorithm>

namespace wf {

void GameClock::BeginFrame(float realSeconds) {
    realFrameTime_ = std::clamp(realSeconds, 0.0f, kMaxFrame);
    frameTime_ = realFrameTime_ * timeScale_;
    smoothed_ += (realFrameTime_ - smoothed_) * 0.1f;
    time_ += frameTime_;
    realTime_ += realFrameTime_;
    accumulator_ += frameTime_;
    ++frames_;
}

int GameClock::TakeFixedSteps() {
    constexpr int kMaxSteps = 5;
    // A tiny tolerance keeps 60 frames of 1/60 s from dropping a step to rounding.
    const double step = kFixedStep;
    int steps = 0;
    while (accumulator_ + 1e-7 >= step && steps < kMaxSteps) {
        accumulator_ -= step;
        ++steps;
    }
    if (steps == kMaxSteps) accumulator_ = std::min(accumulator_, step);
    return steps;
}

}  // namespace wf
