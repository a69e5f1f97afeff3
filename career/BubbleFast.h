#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"

namespace wf {

/// A quick pulse on a result-scene button: the scale breathes 2% in and out every 0.2 s while
/// the pulse is on, in real time (the result scene may open with the game stopped).
class BubbleFast : public Component {
  public:
    int id1 = 0;  ///< the running shrink step's animation, 0 when none
    int id2 = 0;  ///< the running grow step's animation, 0 when none

    /// Turns the pulse on (it runs while the object is shown; off until asked) or off (both
    /// animations cancelled). Called by the result scene.
    void SetPulse(bool on);
    bool Pulsing() const { return id1 != 0 || id2 != 0; }

    static void Describe(ComponentInfoBuilder<BubbleFast>& d);

  protected:
    void OnShown() override;
    void OnHidden() override;

  private:
    void Shrink();
    void Grow();
    int StepTo(float factor, void (BubbleFast::*next)());
    void Cancel();

    bool on_ = false;
};

}  // namespace wf
