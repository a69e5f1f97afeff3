#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"

namespace wf {

class SceneObject;

/// Which parts of the match HUD a battle mode or a career level puts on screen.
struct HudView {
    bool levelText = false;     ///< the level number: career levels only
    bool captureGuide = false;  ///< the capture point's marks and arrow: Capture The Flag only
    bool operator==(const HudView&) const = default;
};

/// Shows the HUD parts that mean something in the match being played and hides the rest. Only
/// what is drawn changes: the capture point's trigger and the arrow's rules run on regardless.
class MatchHud : public Component {
  public:
    Ref<SceneObject> levelText;
    /// The capture point's arrow; the player's car shows it in every mode, so it is held hidden.
    Ref<SceneObject> directionArrow;
    std::vector<Ref<SceneObject>> captureMarks;  ///< the capture point's visible parts

    static HudView ViewFor(const std::string& battleMode, bool career);

    static void Describe(ComponentInfoBuilder<MatchHud>& d);

  protected:
    // Late, so an arrow shown by a car that started this frame is hidden before it is drawn.
    void OnLateFrame() override;
};

}  // namespace wf
