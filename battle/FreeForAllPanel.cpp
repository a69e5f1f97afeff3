/*
 * Describes the Free For All setup panel through its base class's shared description.
 */
#include "battle/FreeForAllPanel.h"

namespace wf {

void FreeForAllPanel::Describe(ComponentInfoBuilder<FreeForAllPanel>& d) {
    d.Name("FreeForAllPanel");
    DescribeShared(d);
}

}  // namespace wf
