#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"

namespace wf {

/// The sound of a drivable car on the same object: the engine note, a looping clip whose pitch
/// rises with the car's speed and, less, with the engine's load, and whose volume follows the
/// load; and the tyres' skid, a looping clip as loud as they slide. Silent when the engine has no
/// audio output (headless).
class EngineHum : public Component {
  public:
    std::string clip = "engine";
    float volume = 0.35f;      ///< 0..1, under the global volume
    float idleRate = 0.7f;     ///< playback rate standing still (1 is the clip's own pitch)
    float topRate = 1.9f;      ///< playback rate at the car's top speed and above
    float loadRate = 0.25f;    ///< playback rate added at full load, as an engine revs under strain
    float idleVolume = 0.55f;  ///< 0..1: share of `volume` with no load; full load plays `volume`
    std::string skidClip = "skid";
    float skidVolume = 0.5f;  ///< 0..1 under the global volume, with the tyres fully sliding

    /// 0..1: how hard the engine works, throttle against what holds the car back. Full throttle
    /// standing (or pinned against a wall) is full load; rolling at top speed, or off the
    /// throttle, none. Speeds in m/s; a car without a top speed carries its whole throttle.
    static float LoadAt(float throttle, float speed, float topSpeed);
    /// The rate for a car going `speed` m/s (either way) with a top speed of `topSpeed`, at
    /// `load` 0..1.
    float RateAt(float speed, float topSpeed, float load = 0.0f) const;
    /// The engine note's volume, 0..1 under the global volume, at `load` 0..1.
    float VolumeAt(float load) const;
    /// The skid's volume at tyre `slip` 0..1 (see RaycastCar::Slip).
    float SkidVolumeAt(float slip) const;

    static void Describe(ComponentInfoBuilder<EngineHum>& d);

  protected:
    void OnShown() override;
    void OnFrame() override;
    void OnHidden() override;
    void OnDestroyed() override;

  private:
    void Stop();
    int voice_ = 0;
    int skidVoice_ = 0;
};

}  // namespace wf
