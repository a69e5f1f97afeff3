/*
 * Builds display text for clock values and money, rounding floats to whole numbers before any
 * padding.
 */
#include "platform/ui/NumberFormat.h"

#include <cmath>
#include <cstdlib>

namespace wf {

namespace {

// Beyond this a float has no fractional part left and the cast below would overflow.
constexpr double kLargestWhole = 9.0e18;

long long RoundWhole(float value) {
    // Converting NaN or an infinity to an integer is undefined, so both become 0 first.
    if (!std::isfinite(value)) return 0;
    const double rounded = std::round(static_cast<double>(value));
    if (rounded > kLargestWhole) return static_cast<long long>(kLargestWhole);
    if (rounded < -kLargestWhole) return -static_cast<long long>(kLargestWhole);
    return static_cast<long long>(rounded);
}

std::string Padded(long long value, std::size_t digits) {
    // The sign is left out while padding, so zeros go between it and the digits: -5 at two digits
    // gives "-05", and 5 gives "05".
    std::string magnitude = std::to_string(std::llabs(value));
    if (magnitude.size() < digits) magnitude.insert(0, digits - magnitude.size(), '0');
    return value < 0 ? "-" + magnitude : magnitude;
}

}  // namespace

std::string FormatMinutesSeconds(float minutes, float seconds) {
    return Padded(RoundWhole(minutes), 1) + ":" + Padded(RoundWhole(seconds), 2);
}

std::string FormatMoney(long long amount) {
    return "$" + std::to_string(amount);
}

}  // namespace wf
