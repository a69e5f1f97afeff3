#pragma once

#include <limits>

namespace wf {

/// Damage as whole health points: the fraction dropped towards zero; a value the integer cannot
/// hold is held at its top, and a negative one or not a number takes nothing, so a hit never
/// heals and the conversion stays defined.
inline int WholeDamage(float damage) {
    if (!(damage > 0.0f)) return 0;
    if (damage >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(damage);
}

}  // namespace wf
