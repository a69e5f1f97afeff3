#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"

namespace wf {

/// The slow pulse on the newest unlocked level's button: its scale breathes down to 0.9 and
/// back over 0.6 s each way, without end, on the real clock. Off until enabled.
class bubbleEffect : public Component {
  public:
    static constexpr float kShrink = 0.9f;
    static constexpr float kStepSeconds = 0.6f;

    /// Scene value; level selection turns it on for the newest unlocked level.
    bool enabled = false;

    /// Turns the pulse on; once it runs, a second call changes nothing.
    void Enable();
    bool IsPulsing() const { return pulsing_; }

    static void Describe(ComponentInfoBuilder<bubbleEffect>& d);

  protected:
    void OnFirstRun() override;

  private:
    void Start();
    void Step(bool shrink);

    bool pulsing_ = false;
    // Each step aims at the scale the pulse started from (or 0.9 of it) rather than multiplying
    // the scale of the moment, so the button never creeps away from its size.
    Vec3 rest_{1.0f};
};

}  // namespace wf
