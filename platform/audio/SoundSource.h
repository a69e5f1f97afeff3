#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"

namespace wf {

/// Plays sound clips from a scene object, at its own volume under the global volume.
class SoundSource : public Component {
  public:
    std::string clip;     ///< clip played by Play
    float volume = 1.0f;  ///< 0..1, under the global volume
    bool loop = false;
    bool playOnShow = false;

    /// Plays `clip` from the beginning (a looping clip keeps going until Stop).
    void Play();
    /// Plays another clip once over whatever is playing, at `share` 0..1 of this source's volume.
    void PlayOneShot(const std::string& oneShot, float share = 1.0f);
    void Stop();
    void SetVolume(float v);

    bool IsPlaying() const;

    /// How many clips this source has started, and the last one.
    int PlayCount() const { return playCount_; }
    const std::string& LastClip() const { return lastClip_; }
    /// The volume, 0..1 under the global volume, the last clip was started at.
    float LastVolume() const { return lastVolume_; }

    static void Describe(ComponentInfoBuilder<SoundSource>& d);

  protected:
    void OnShown() override;
    void OnHidden() override;
    void OnDestroyed() override;

  private:
    /// Starts a voice and returns it (0 when silent).
    int Start(const std::string& name, bool looping, float share = 1.0f);
    int playCount_ = 0;
    int voice_ = 0;  // the voice Play started; one-shots are not followed
    std::string lastClip_;
    float lastVolume_ = 0.0f;
};

}  // namespace wf
