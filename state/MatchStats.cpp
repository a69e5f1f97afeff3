/*
 * Holds one set of match counts, reset in place.
 */
#include "state/MatchStats.h"

namespace wf {

MatchStats& MatchStats::Current() {
    static MatchStats stats;
    return stats;
}

void MatchStats::Reset() {
    Current() = MatchStats{};
}

}  // namespace wf
