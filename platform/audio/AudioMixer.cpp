/*
 * Mixes the playing voices into one stereo buffer, resampling each by its rate. The calls that
 * steer a voice only set its target, rate or stopping flag under mutex_; Render, run from Mix,
 * then walks the gain to that target and marks ended voices finished, and Mix erases them. The
 * master volume works the same way, with master_ as the target and masterGain_ as the value
 * applied. Log lines are written outside the lock, so they never hold up Mix.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>

#include "platform/core/Log.h"

namespace wf {

namespace {

constexpr float kRampStep = 1.0f / static_cast<float>(AudioMixer::kRampFrames);
// Below this the output is left exactly as mixed; above it, it bends smoothly towards 1.
constexpr float kClipKnee = 0.9f;

// The finite test has to come first, since std::clamp hands a NaN straight back. It logs, so
// callers run it before they take the mutex.
std::optional<float> Checked(float value, float lo, float hi, const char* what) {
    if (!std::isfinite(value)) {
        Log::Line(std::string("AudioMixer: ignoring a non-finite ") + what);
        return std::nullopt;
    }
    return std::clamp(value, lo, hi);
}

// The min and max end the last step exactly on the target, so a gain never swings around it and a
// stopped voice does reach 0.
float StepTowards(float from, float to) {
    return from < to ? std::min(from + kRampStep, to) : std::max(from - kRampStep, to);
}

float SoftClip(float x) {
    const float size = std::abs(x);
    if (size <= kClipKnee) return x;
    // over / (1 + over) leaves the knee at slope 1 and nears 1 slowly, so loud mixes stay distinct.
    const float over = (size - kClipKnee) / (1.0f - kClipKnee);
    // A mix of 1.1 gives over = 2 and comes out as 0.9 + 0.1 * 2 / 3, about 0.967.
    const float bent = kClipKnee + (1.0f - kClipKnee) * over / (1.0f + over);
    return std::copysign(bent, x);
}

}  // namespace

AudioMixer::AudioMixer() {
    // With every slot reserved up front, push_back in Play never reallocates, as FreeSlot removes
    // a voice before a 33rd could be added.
    voices_.reserve(kMaxVoices);
}

int AudioMixer::Play(const SoundClipData* clip, float volume, bool loop, float rate) {
    if (clip == nullptr || clip->samples.empty()) {
        Log::Line(clip == nullptr
                      ? "AudioMixer: Play without a clip; nothing plays"
                      : "AudioMixer: clip '" + clip->name + "' has no samples; nothing plays");
        return kNoVoice;
    }
    const std::optional<float> gain = Checked(volume, 0.0f, 1.0f, "volume");
    const std::optional<float> speed = Checked(rate, kMinRate, kMaxRate, "rate");
    if (!gain || !speed) return kNoVoice;
    int id = kNoVoice;
    {
        const std::lock_guard lock(mutex_);
        if (voices_.size() < static_cast<std::size_t>(kMaxVoices) || FreeSlot()) {
            id = NextId();
            voices_.push_back(Voice{.id = id,
                                    .clip = clip,
                                    .rate = *speed,
                                    .gain = *gain,
                                    .target = *gain,
                                    .loop = loop});
        }
    }
    if (id == kNoVoice) {
        Log::Line("AudioMixer: all " + std::to_string(kMaxVoices) + " voices are loops; '" +
                  clip->name + "' does not play");
    }
    return id;
}

void AudioMixer::Stop(int id) {
    const std::lock_guard lock(mutex_);
    if (Voice* voice = Live(id)) {
        voice->stopping = true;
        voice->target = 0.0f;
    }
}

void AudioMixer::SetVolume(int id, float volume) {
    const std::optional<float> gain = Checked(volume, 0.0f, 1.0f, "volume");
    if (!gain) return;
    const std::lock_guard lock(mutex_);
    // Live skips voices that are stopping, so a late volume change cannot raise a fading voice
    // again.
    if (Voice* voice = Live(id)) voice->target = *gain;
}

void AudioMixer::SetRate(int id, float rate) {
    const std::optional<float> speed = Checked(rate, kMinRate, kMaxRate, "rate");
    if (!speed) return;
    const std::lock_guard lock(mutex_);
    if (Voice* voice = Live(id)) voice->rate = *speed;
}

bool AudioMixer::IsPlaying(int id) const {
    const std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(),
                       [id](const Voice& v) { return v.id == id && !v.stopping && !v.finished; });
}

void AudioMixer::SetMasterVolume(float volume) {
    const std::optional<float> gain = Checked(volume, 0.0f, 1.0f, "master volume");
    if (!gain) return;
    const std::lock_guard lock(mutex_);
    master_ = *gain;
}

float AudioMixer::MasterVolume() const {
    const std::lock_guard lock(mutex_);
    return master_;
}

int AudioMixer::VoiceCount() const {
    const std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

void AudioMixer::Mix(float* stereoInterleaved, int frames) {
    if (stereoInterleaved == nullptr || frames <= 0) return;
    std::fill(stereoInterleaved, stereoInterleaved + 2 * static_cast<std::size_t>(frames), 0.0f);
    const std::lock_guard lock(mutex_);
    for (Voice& voice : voices_) Render(voice, stereoInterleaved, frames);
    std::erase_if(voices_, [](const Voice& v) { return v.finished; });
    ApplyMaster(stereoInterleaved, frames);
}

// The caller must hold mutex_ and drop the pointer before releasing it, since an erase can move
// the voices behind it.
AudioMixer::Voice* AudioMixer::Live(int id) {
    const auto found = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) {
        return v.id == id && !v.stopping && !v.finished;
    });
    return found == voices_.end() ? nullptr : &*found;
}

bool AudioMixer::FreeSlot() {
    // Loops carry the scene (engines, music); a one-shot is short and soon replaced anyway.
    auto victim = voices_.end();
    for (auto it = voices_.begin(); it != voices_.end(); ++it) {
        const bool replaceable = !it->loop || it->stopping;
        // The strict comparison keeps the earliest of equal targets, which is the oldest because
        // voices_ stays in starting order: of 0.8, 0.3 and 0.3 the second goes. Stopped voices
        // have target 0.
        if (replaceable && (victim == voices_.end() || it->target < victim->target)) victim = it;
    }
    if (victim == voices_.end()) return false;
    voices_.erase(victim);
    return true;
}

int AudioMixer::NextId() {
    const int id = nextId_;
    nextId_ = nextId_ == INT_MAX ? 1 : nextId_ + 1;
    return id;
}

void AudioMixer::Render(Voice& voice, float* out, int frames) {
    const std::vector<float>& samples = voice.clip->samples;
    const auto length = static_cast<double>(samples.size());
    for (float* frame = out; frame != out + 2 * static_cast<std::size_t>(frames); frame += 2) {
        voice.gain = StepTowards(voice.gain, voice.target);
        if (voice.stopping && voice.gain <= 0.0f) {
            voice.finished = true;
            return;
        }
        // position is within [0, length) here, so index is valid. At 2.25 the output is three
        // quarters of sample 2 plus one quarter of sample 3.
        const auto index = static_cast<std::size_t>(voice.position);
        const float frac = static_cast<float>(voice.position - static_cast<double>(index));
        const float next =
            index + 1 < samples.size() ? samples[index + 1] : (voice.loop ? samples[0] : 0.0f);
        const float value = (samples[index] + (next - samples[index]) * frac) * voice.gain;
        frame[0] += value;
        frame[1] += value;
        voice.position += voice.rate;
        if (voice.position >= length) {
            if (!voice.loop) {
                voice.finished = true;
                return;
            }
            // Keeping the overshoot holds the pitch across the seam: 101.5 in a 100-sample clip
            // becomes 1.5. fmod also copes with a step longer than the whole clip.
            voice.position = std::fmod(voice.position, length);
        }
    }
}

void AudioMixer::ApplyMaster(float* out, int frames) {
    for (float* frame = out; frame != out + 2 * static_cast<std::size_t>(frames); frame += 2) {
        masterGain_ = StepTowards(masterGain_, master_);
        // The gain comes before SoftClip, so turning the master down also takes a loud mix out of
        // the bend.
        frame[0] = SoftClip(frame[0] * masterGain_);
        frame[1] = SoftClip(frame[1] * masterGain_);
    }
}

}  // namespace wf
