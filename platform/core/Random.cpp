#include "platform/core/Random.h"

namespace wf {

void Random::Seed(std::uint64_t seed) {
    engine_.seed(seed);
}

std::uint64_t Random::Next() {
    return engine_();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps the draw uniform for spans that do not divide 2^64.
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    std::uint64_t r = Next();
    while (r >= limit) r = Next();
    return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

float Random::Range(float min, float max) {
    // 24 random bits over 2^24 - 1 steps reaches both ends exactly.
    const auto bits = static_cast<float>(Next() >> 40);
    const float unit = bits / 16777215.0f;
    return min + (max - min) * unit;
}

}  // namespace wf
