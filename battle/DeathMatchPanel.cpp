/*
 * Describes the Death Match setup panel through its base class's shared description.
 */
#include "battle/DeathMatchPanel.h"

namespace wf {

void DeathMatchPanel::Describe(ComponentInfoBuilder<DeathMatchPanel>& d) {
    d.Name("DeathMatchPanel");
    DescribeShared(d);
}

}  // namespace wf
