#pragma once

#include <string>

#include "platform/physics/PhysicalBody.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/vehicles/ComputerDriver.h"

namespace wf {

struct Contact;

/// A computer-driven car's driver: every 5 s it picks what to chase by battle mode and team, and
/// it rams cars still tagged "Player" under the name "AI". Its presence is what marks a car as
/// not the player's.
class AICarController : public ComputerDriver {
  public:
    Ref<PhysicalBody> rigid;  ///< the car's own body, taken from its object when created
    std::string targetTag;    ///< the kind of target chosen last; recorded only

    /// Chooses a new target and asks to be called again in 5 s of game time.
    void UpdateTargetTag();

    /// Parts knocked loose by this driver's rams so far (never restarts).
    int Detached() const { return detach; }

    static void Describe(ComponentInfoBuilder<AICarController>& d);

  protected:
    void OnCreated() override;
    void OnFirstRun() override;
    void OnContact(const Contact& contact) override;

  private:
    int detach = 0;
};

}  // namespace wf
