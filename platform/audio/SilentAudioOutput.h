#pragma once

#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"

namespace wf {

/// The output for headless runs and machines without a sound device: nothing is heard, but
/// voices start, move on with game time and end exactly as they would on a device.
class SilentAudioOutput final : public AudioOutput {
  public:
    /// Updates longer than this (a stall, a debugger pause) only advance voices this far.
    static constexpr float kMaxUpdateSeconds = 1.0f;

    AudioMixer& Mixer() override { return mixer_; }
    bool HasDevice() const override { return false; }

    /// Mixes `seconds` worth of frames and drops them. Negative or non-finite: logged, ignored.
    void Update(float seconds) override;

  private:
    AudioMixer mixer_;
    double owedFrames_ = 0.0;  ///< the fraction of a frame earlier updates did not mix yet
    std::vector<float> scratch_;
};

}  // namespace wf
