#pragma once

#include <mutex>
#include <vector>

#include "platform/audio/SoundClipData.h"

namespace wf {

/// Sums playing sound clips into stereo frames for an audio device. The game thread starts and
/// steers voices; the device's thread calls Mix. Every member is safe to call from either.
class AudioMixer {
  public:
    /// Voices that sound at once. A Play beyond this replaces the quietest one-shot (the oldest of
    /// equally quiet ones); voices fading out after Stop go first.
    static constexpr int kMaxVoices = 32;
    /// Frames over which volume changes and stops fade, so neither clicks (about 6 ms).
    static constexpr int kRampFrames = 256;
    /// Playback rates are clamped to this range; 1 is the clip's own pitch and speed.
    static constexpr float kMinRate = 0.125f;
    static constexpr float kMaxRate = 8.0f;
    /// What Play returns when no voice started; no voice ever has this id.
    static constexpr int kNoVoice = 0;

    AudioMixer();

    /// Starts a voice; `volume` is clamped to 0..1, `rate` as above (2 plays an octave up). The
    /// clip must outlive the voice (ClipSynth's clips live until exit). Returns the voice's id,
    /// or kNoVoice with a log line for a missing or empty clip, a non-finite number, or when
    /// every voice is a loop. Logs, so call it from the game thread.
    int Play(const SoundClipData* clip, float volume, bool loop, float rate = 1.0f);

    /// Fades the voice out over kRampFrames; it stops counting as playing at once. Ids that have
    /// already ended are ignored, so callers need not track that.
    void Stop(int id);

    /// Volume 0..1, clamped, reached over kRampFrames. A non-finite value is logged and ignored.
    void SetVolume(int id, float volume);

    /// Clamped to kMinRate..kMaxRate and applied from the next frame. Non-finite: logged, ignored.
    void SetRate(int id, float rate);

    /// True from Play until the voice ends, is stopped or is replaced.
    bool IsPlaying(int id) const;

    /// The game's global volume 0..1, clamped, over every voice; reached over kRampFrames.
    void SetMasterVolume(float volume);
    float MasterVolume() const;

    /// Voices holding a slot, including ones still fading out after Stop.
    int VoiceCount() const;

    /// Called from the audio thread: overwrites `frames` stereo frames (left, right, left, ...)
    /// with every voice times its volume times the master volume, soft-clipped inside -1..1, and
    /// moves the voices on. One-shots that reach their end are freed. Never logs or allocates.
    void Mix(float* stereoInterleaved, int frames);

  private:
    struct Voice {
        int id = kNoVoice;
        const SoundClipData* clip = nullptr;
        double position = 0.0;  ///< in clip samples
        float rate = 1.0f;
        float gain = 0.0f;    ///< applied now; walks towards target
        float target = 0.0f;  ///< asked for
        bool loop = false;
        bool stopping = false;
        bool finished = false;
    };

    Voice* Live(int id);
    bool FreeSlot();
    int NextId();
    static void Render(Voice& voice, float* out, int frames);
    void ApplyMaster(float* out, int frames);

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    float master_ = 1.0f;
    float masterGain_ = 1.0f;
    int nextId_ = 1;
};

}  // namespace wf
