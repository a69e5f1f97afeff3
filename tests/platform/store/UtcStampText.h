/*
 * Matches text of exactly 16 characters against a pattern; digits are not checked as a date, so
 * 99999999T999999Z passes too.
 */
#pragma once

#include <cctype>
#include <string_view>

namespace wf::test {

/// True for text shaped like 20260123T191207Z.
inline bool IsUtcStamp(std::string_view text) {
    constexpr std::string_view kShape = "ddddddddTddddddZ";
    if (text.size() != kShape.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast matters because isdigit is undefined for negative char values.
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return false;
    }
    return true;
}

}  // namespace wf::test
