#pragma once

#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"

namespace wf {

/// The output for machines without a sound device: nothing is heard, but voices start, move on
/// with the real time the engine hands to Update, and end exactly as they would on a device.
/// (Headless runs have no output at all: their sound sources only count what they play.)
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
