#include "platform/audio/SoundSource.h"

#include <algorithm>

namespace wf {

void SoundSource::Start(const std::string& name, bool /*looping*/) {
    ++playCount_;
    lastClip_ = name;
}

void SoundSource::Play() {
    if (!clip.empty()) Start(clip, loop);
}

void SoundSource::PlayOneShot(const std::string& oneShot) {
    if (!oneShot.empty()) Start(oneShot, false);
}

void SoundSource::Stop() {}

void SoundSource::SetVolume(float v) { volume = std::clamp(v, 0.0f, 1.0f); }

void SoundSource::OnShown() {
    if (playOnShow) Play();
}

void SoundSource::OnHidden() { Stop(); }

void SoundSource::Describe(ComponentInfoBuilder<SoundSource>& d) {
    d.Name("SoundSource");
    d.Field("clip", &SoundSource::clip);
    d.Field("volume", &SoundSource::volume);
    d.Field("loop", &SoundSource::loop);
    d.Field("playOnShow", &SoundSource::playOnShow);
}

}  // namespace wf
