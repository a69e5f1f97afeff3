/*
 * Keeps one global volume and hands it to the current output's mixer, both when the volume changes
 * and when an output is attached, so the two calls may come in either order.
 */
#include "platform/audio/GameAudio.h"

#include <algorithm>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/scene/Scene.h"

namespace wf {

void GameAudio::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (output_) output_->Mixer().SetMasterVolume(volume_);
}

void GameAudio::SetOutput(AudioOutput* output) {
    output_ = output;
    if (output_) output_->Mixer().SetMasterVolume(volume_);
}

AudioMixer* GameAudio::Mixer() const {
    return output_ ? &output_->Mixer() : nullptr;
}

AudioMixer* GameAudio::MixerIn(const Scene& scene) {
    const GameAudio* audio = scene.Services().Find<GameAudio>();
    return audio ? audio->Mixer() : nullptr;
}

}  // namespace wf
