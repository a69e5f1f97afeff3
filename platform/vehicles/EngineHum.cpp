/*
 * Turns a car's speed, throttle and tyre slip into the pitch and loudness of two looping voices on
 * the scene's mixer. Showing the object starts the voices and keeps their handles; each frame then
 * works out the load first, as both the engine's rate and its volume depend on it. Hiding or
 * destroying the object stops them. A handle of 0 means no voice, so a missing clip silences just
 * its own sound.
 */
#include "platform/vehicles/EngineHum.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/GameAudio.h"
#include "platform/scene/SceneObject.h"
#include "platform/vehicles/DrivableCar.h"

namespace wf {

namespace {

float Unit(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

float EngineHum::LoadAt(float throttle, float speed, float topSpeed) {
    const float asked = Unit(std::abs(throttle));
    // Negated so that a NaN top speed also leaves here, before the division.
    if (!(topSpeed > 0.0f)) return asked;
    // Speed the way the throttle pushes; rolling the other way the engine fights that too.
    const float along = throttle >= 0.0f ? speed : -speed;
    // Full throttle at 10 of 40 m/s gives 0.75; rolling back at 10, `along` is -10, clamped to 0,
    // so the load stays 1.
    return asked * (1.0f - Unit(along / topSpeed));
}

float EngineHum::RateAt(float speed, float topSpeed, float load) const {
    const float share = topSpeed > 0.0f ? std::min(std::abs(speed) / topSpeed, 1.0f) : 0.0f;
    // With the default rates, half the top speed at full load gives 0.7 + 1.2 * 0.5 + 0.25 = 1.55.
    return idleRate + (topRate - idleRate) * share + loadRate * Unit(load);
}

float EngineHum::VolumeAt(float load) const {
    return Unit(volume) * (idleVolume + (1.0f - idleVolume) * Unit(load));
}

float EngineHum::SkidVolumeAt(float slip) const {
    return Unit(skidVolume) * Unit(slip);
}

void EngineHum::OnShown() {
    AudioMixer* mixer = GameAudio::MixerIn(GetScene());
    if (!mixer) return;
    if (const SoundClipData* data = ClipSynth::Find(clip))
        voice_ = mixer->Play(data, VolumeAt(0.0f), true, idleRate);
    // Loops silently from the start, so a slide only has to raise its volume.
    if (const SoundClipData* data = ClipSynth::Find(skidClip))
        skidVoice_ = mixer->Play(data, 0.0f, true);
}

void EngineHum::OnFrame() {
    AudioMixer* mixer = GameAudio::MixerIn(GetScene());
    const auto* car = Owner().Get<DrivableCar>();
    if (!mixer || !car) return;
    const float speed = car->SpeedMs();
    const float load = LoadAt(car->Command().throttle, speed, car->topSpeed);
    if (voice_ != 0) {
        mixer->SetRate(voice_, RateAt(speed, car->topSpeed, load));
        mixer->SetVolume(voice_, VolumeAt(load));
    }
    if (skidVoice_ != 0) mixer->SetVolume(skidVoice_, SkidVolumeAt(car->Slip()));
}

void EngineHum::Stop() {
    if (AudioMixer* mixer = GameAudio::MixerIn(GetScene())) {
        if (voice_ != 0) mixer->Stop(voice_);
        if (skidVoice_ != 0) mixer->Stop(skidVoice_);
    }
    // Cleared even without a mixer, so a destroy after a hide won't stop an old handle again.
    voice_ = 0;
    skidVoice_ = 0;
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
    d.Field("loadRate", &EngineHum::loadRate);
    d.Field("idleVolume", &EngineHum::idleVolume);
    d.Field("skidClip", &EngineHum::skidClip);
    d.Field("skidVolume", &EngineHum::skidVolume);
}

}  // namespace wf
