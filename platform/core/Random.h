#pragma once

#include <cstdint>
#include <random>

namespace wf {

/// A seedable random source. Same seed, same sequence, on every machine: the draws are made from
/// the raw engine output, not through library distributions. The game's components draw from
/// the one their engine holds among its services, so one match's draws never shift another's.
class Random {
  public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }

    void Seed(std::uint64_t seed);

    /// Whole number in [min, max); returns min when max <= min.
    int Range(int min, int max);

    /// Float in [min, max], both ends included.
    float Range(float min, float max);

  private:
    std::uint64_t Next();
    std::mt19937_64 engine_;
};

}  // namespace wf
