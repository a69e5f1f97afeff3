#include "platform/vehicles/EngineHum.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/GameAudio.h"
#include "platform/scene/SceneObject.h"
#include "platform/vehicles/DrivableCar.h"

namespace wf {

float EngineHum::RateAt(float speed, float topSpeed) const {
    const float share = topSpeed > 0.0f ? std::min(std::abs(speed) / topSpeed, 1.0f) : 0.0f;
    return idleRate + (topRate - idleRate) * share;
}

void EngineHum::OnShown() {
    AudioMixer* mixer = GameAudio::MixerIn(GetScene());
    const SoundClipData* data = mixer ? ClipSynth::Find(clip) : nullptr;
    if (data) voice_ = mixer->Play(data, volume, true, idleRate);
}

void EngineHum::OnFrame() {
    AudioMixer* mixer = GameAudio::MixerIn(GetScene());
    const auto* car = Owner().Get<DrivableCar>();
    if (mixer && car && voice_ != 0) mixer->SetRate(voice_, RateAt(car->SpeedMs(), car->topSpeed));
}

void EngineHum::Stop() {
    if (AudioMixer* mixer = GameAudio::MixerIn(GetScene()); mixer && voice_ != 0)
        mixer->Stop(voice_);
    voice_ = 0;
}

void EngineHum::OnHidden() {
    Stop();
}

void EngineHum::OnDestroyed() {
    Stop();
}

void EngineHum::Describe(ComponentInfoBuilder<EngineHum>& d) {
    d.Name("EngineHum");
    d.Field("clip", &EngineHum::clip);
    d.Field("volume", &EngineHum::volume);
    d.Field("idleRate", &EngineHum::idleRate);
    d.Field("topRate", &EngineHum::topRate);
}

}  // namespace wf
