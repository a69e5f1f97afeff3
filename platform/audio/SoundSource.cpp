/*
 * Starts voices on the mixer of the scene's engine and follows the one that Play began. The mixer
 * is looked up afresh on each call, so the output may come or go in between; without one, calls
 * still keep the source's own fields up to date. Hiding or destroying the object stops the
 * followed voice, while one-shots run on.
 */
#include "platform/audio/SoundSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/GameAudio.h"

namespace wf {

int SoundSource::Start(const std::string& name, bool looping, float share) {
    // Recorded before the mixer and the clip are looked up, so silent runs and unknown names count
    // too.
    ++playCount_;
    lastClip_ = name;
    lastVolume_ = volume * (std::isfinite(share) ? std::clamp(share, 0.0f, 1.0f) : 0.0f);
    AudioMixer* mixer = GameAudio::MixerIn(GetScene());
    if (!mixer) return 0;
    const SoundClipData* data = ClipSynth::Find(name);
    return data ? mixer->Play(data, lastVolume_, looping) : 0;
}

void SoundSource::Play() {
    if (clip.empty()) return;
    // Only one voice id is kept: without this, a looping voice would play on with nothing left to
    // stop it.
    Stop();
    voice_ = Start(clip, loop);
}

void SoundSource::PlayOneShot(const std::string& oneShot, float share) {
    if (!oneShot.empty()) Start(oneShot, false, share);
}

void SoundSource::Stop() {
    if (AudioMixer* mixer = GameAudio::MixerIn(GetScene()); mixer && voice_ != 0)
        mixer->Stop(voice_);
    voice_ = 0;
}

bool SoundSource::IsPlaying() const {
    AudioMixer* mixer = GameAudio::MixerIn(GetScene());
    return mixer && voice_ != 0 && mixer->IsPlaying(voice_);
}

void SoundSource::SetVolume(float v) {
    volume = std::clamp(v, 0.0f, 1.0f);
    if (AudioMixer* mixer = GameAudio::MixerIn(GetScene()); mixer && voice_ != 0)
        mixer->SetVolume(voice_, volume);
}

void SoundSource::OnShown() {
    if (playOnShow) Play();
}

void SoundSource::OnHidden() {
    Stop();
}

void SoundSource::OnDestroyed() {
    Stop();
}

void SoundSource::Describe(ComponentInfoBuilder<SoundSource>& d) {
    d.Name("SoundSource");
    d.Field("clip", &SoundSource::clip);
    d.Field("volume", &SoundSource::volume);
    d.Field("loop", &SoundSource::loop);
    d.Field("playOnShow", &SoundSource::playOnShow);
}

}  // namespace wf
