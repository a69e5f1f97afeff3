#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/ui/TextWidget.h"

namespace wf {

/// "Back in 3, 2, 1" while the player waits for a new car after losing one in a battle.
class RespawnCountdown : public Component {
  public:
    Ref<TextWidget> text;  ///< its object is shown only while the wait runs

    /// The text `remaining` game seconds before the new car; "" once none remain.
    static std::string Label(float remaining);

    static void Describe(ComponentInfoBuilder<RespawnCountdown>& d);

  protected:
    // Late: the car whose health ran out this frame is still there to be seen going.
    void OnLateFrame() override;

  private:
    bool PlayerGoing() const;

    float remaining_ = 0.0f;
};

}  // namespace wf
