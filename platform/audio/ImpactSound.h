#pragma once

namespace wf {

/// How loud a crash sounds by how hard it was: a knock at the least speed that counts as a hit,
/// rising evenly to full volume at kFullSpeed, so a scrape does not blare like a head-on ram.
class ImpactSound {
  public:
    /// m/s of closing speed at and above which a crash plays at full volume.
    static constexpr float kFullSpeed = 20.0f;
    /// Share of full volume at the least speed that counts.
    static constexpr float kKnock = 0.15f;

    /// 0..1 share of the crash sound's volume for a hit at `speed` m/s, where `least` m/s is the
    /// least that counts as a hit; 0 below it or for speeds that are not finite.
    static float VolumeAt(float speed, float least);
};

}  // namespace wf
