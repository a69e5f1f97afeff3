#pragma once

namespace wf {

class AudioMixer;
class AudioOutput;
class Scene;

/// Where the game's sounds play and how loud: the engine's one sound output and the global
/// volume every sound is scaled by. The volume is kept while there is no output and handed to
/// the next one.
class GameAudio {
  public:
    /// Global volume, 0..1.
    float Volume() const { return volume_; }
    /// Clamped to 0..1.
    void SetVolume(float volume);
    /// nullptr (headless) keeps every sound source silent. Not owned: the output must outlive
    /// the engine, or be taken back with SetOutput(nullptr) first.
    void SetOutput(AudioOutput* output);
    AudioOutput* Output() const { return output_; }
    /// The output's mixer, or nullptr with no output.
    AudioMixer* Mixer() const;
    /// The mixer of the engine that opened `scene`; nullptr when it has no output (or no engine).
    static AudioMixer* MixerIn(const Scene& scene);

  private:
    AudioOutput* output_ = nullptr;
    float volume_ = 1.0f;
};

}  // namespace wf
