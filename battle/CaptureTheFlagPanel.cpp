/*
 * Describes the panel under its own name and adds no fields beyond the shared ones.
 */
#include "battle/CaptureTheFlagPanel.h"

namespace wf {

void CaptureTheFlagPanel::Describe(ComponentInfoBuilder<CaptureTheFlagPanel>& d) {
    d.Name("CaptureTheFlagPanel");
    DescribeShared(d);
}

}  // namespace wf
