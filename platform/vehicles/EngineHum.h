#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"

namespace wf {

/// The engine note of a drivable car on the same object: a looping clip whose playback rate
/// rises with the car's speed. Silent when the engine has no audio output (headless).
class EngineHum : public Component {
  public:
    std::string clip = "engine";
    float volume = 0.35f;   ///< 0..1, under the global volume
    float idleRate = 0.7f;  ///< playback rate standing still (1 is the clip's own pitch)
    float topRate = 1.9f;   ///< playback rate at the car's top speed and above

    /// The rate for a car going `speed` m/s (either way) with a top speed of `topSpeed`.
    float RateAt(float speed, float topSpeed) const;

    static void Describe(ComponentInfoBuilder<EngineHum>& d);

  protected:
    void OnShown() override;
    void OnFrame() override;
    void OnHidden() override;
    void OnDestroyed() override;

  private:
    void Stop();
    int voice_ = 0;
};

}  // namespace wf
