#pragma once

#include <climits>
#include <string>
#include <vector>

namespace wf::test {

/// Ints at and next to the edges of the 32-bit range, where a narrowing store breaks.
inline const std::vector<int> kSampleInts = {0,       1,       -1,          7,
                                             INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1};

/// Texts that trip stores using C strings, escaping or small buffers.
inline const std::vector<std::string> kSampleTexts = {
    "",
    "plain",
    std::string("nul\0inside", 10),
    "Gr\xC3\xBC\xC3\x9F \xE6\x88\xA6\xE8\xBB\x8A \xF0\x9F\x9A\x97",
    "quote ' and \" and ; DROP TABLE saved; --",
    std::string(100000, 'x'),
};

}  // namespace wf::test
