#pragma once

#include <string>

namespace wf {

/// The match-clock pattern "{0:0}:{1:00}": each value rounded to the nearest whole number,
/// halves away from zero (0.5 -> 1, 2.5 -> 3); the first without leading zeros, the second
/// padded to at least two digits. A value that is not finite shows as 0; a value rounding to
/// zero from below shows as 0, not -0.
std::string FormatMinutesSeconds(float minutes, float seconds);

/// Money as the screens show it: "$" followed by the plain decimal amount ("$500", "$-20").
std::string FormatMoney(long long amount);

}  // namespace wf
