#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"

namespace wf {

struct TriggerContact;

/// Sits beside the capture point (CHECKPOINT, which moves it on) in a career level: the
/// player's car driving in passes one checkpoint. A level whose row has no checkpoint goal
/// hides it; outside a career level it does nothing.
class LevelCheckpoint : public Component {
  public:
    static void Describe(ComponentInfoBuilder<LevelCheckpoint>& d);

  protected:
    void OnFirstRun() override;
    void OnTriggerEntered(const TriggerContact& entry) override;
};

}  // namespace wf
