#include "combat/PlayerAutopilot.h"

#include "combat/TargetChooser.h"

namespace wf {

void PlayerAutopilot::OnFirstRun() {
    After(TargetChooser::kPeriod, "UpdateTargetTag");
}

void PlayerAutopilot::UpdateTargetTag() {
    TargetChooser::Retarget(*this, targetTag);
}

void PlayerAutopilot::Describe(ComponentInfoBuilder<PlayerAutopilot>& d) {
    d.Name("PlayerAutopilot");
    DescribeShared(d);
    d.Field("targetTag", &PlayerAutopilot::targetTag);
    d.Operation("UpdateTargetTag", &PlayerAutopilot::UpdateTargetTag);
}

}  // namespace wf
