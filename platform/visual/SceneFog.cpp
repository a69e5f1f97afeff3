/*
 * Holds one fog record, reset in place so references stay valid.
 */
#include "platform/visual/SceneFog.h"

namespace wf {

SceneFog& SceneFog::Current() {
    static SceneFog fog;
    return fog;
}

void SceneFog::Reset() {
    Current() = SceneFog{};
}

}  // namespace wf
