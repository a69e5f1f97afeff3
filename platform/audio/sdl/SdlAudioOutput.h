#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"

namespace wf {

/// Plays the mixer through SDL's default audio device, pulled from SDL's audio thread.
class SdlAudioOutput final : public AudioOutput {
  public:
    /// Call from the main thread. Starts SDL's audio (only that subsystem) and opens the default
    /// device as float stereo at kAudioSampleRate with a small buffer; SDL_AUDIODRIVER picks the
    /// driver as usual. With no usable device it logs one line and returns a SilentAudioOutput.
    static std::unique_ptr<AudioOutput> Open();

    /// Closes the device before the mixer goes, so the audio thread never mixes a dead mixer.
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    AudioMixer& Mixer() override { return mixer_; }
    bool HasDevice() const override { return true; }

  private:
    SdlAudioOutput() = default;

    AudioMixer mixer_;
    std::uint32_t device_ = 0;  ///< SDL's device id; 0 while none is open
};

}  // namespace wf
