#pragma once

#include <vector>

#include "platform/audio/SoundSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/time/Routine.h"
#include "platform/tween/Easing.h"

namespace wf {

class SceneObject;

/// Slides the level buttons of "LevelSelection" onto the page one after another, and swaps
/// between the first page (levels 1-5) and the second (6-10) for the page buttons.
class LevelSelectionHandler : public Component {
  public:
    /// Anchored x, in reference pixels, where a page's buttons wait off to the right.
    static constexpr float kOffPage = 1070.0f;
    /// Seconds each button takes to slide.
    static constexpr float kSlideSeconds = 0.5f;

    Ref<SceneObject> leftbutton;   ///< shown on the first page
    Ref<SceneObject> Rightbutton;  ///< shown on the second page
    /// The ten level buttons in level order; their UiRects are slid.
    std::vector<Ref<SceneObject>> levels;
    float startdelay = 2.0f;  ///< game seconds before a page's buttons start to slide in
    float Delay = 0.01f;      ///< game seconds between two buttons
    int lenghtoflevels = 0;   ///< nothing reads it
    Ref<SoundSource> source;  ///< the slide sound, taken from its own object
    /// First button of the run to slide in; the scene's value is the first page's last button.
    int firsHalfLevel = 0;
    int secondhalflevel = 0;  ///< last button of the run to slide in

    /// Slides buttons value1..value2 in after startdelay (not bound: a binding passes one value).
    void startAnimation(int value1, int value2);
    /// To the second page: buttons 1-5 slide off, 6-10 slide in.
    void SecondAnimation();
    /// Back to the first page: 6-10 slide off, 1-5 slide in after 0.2 s.
    void FirstAnimation();

    static void Describe(ComponentInfoBuilder<LevelSelectionHandler>& d);

  protected:
    void OnFirstRun() override;

  private:
    void StartSlideIn();
    Routine SlideIn(int first, int last, float wait, float between);
    void SlideTo(int button, float x, Ease ease);
};

}  // namespace wf
