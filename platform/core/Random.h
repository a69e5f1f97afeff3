#pragma once

#include <cstdint>
#include <random>

namespace wf {

/// The game's one seedable random source. Same seed, same sequence, on every machine: the
/// draws are made from the raw engine output, not through library distributions.
class Random {
  public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }

    void Seed(std::uint64_t seed);

    /// Whole number in [min, max); returns min when max <= min.
    int Range(int min, int max);

    /// Float in [min, max], both ends included.
    float Range(float min, float max);

    /// The process-wide source the game's components draw from.
    static Random& Game();

  private:
    std::uint64_t Next();
    std::mt19937_64 engine_;
};

}  // namespace wf
