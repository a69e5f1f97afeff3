#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/time/Routine.h"
#include "platform/ui/TextWidget.h"
#include "platform/ui/UiRect.h"

namespace wf {

class SceneObject;

/// The menu page on which the player picks a battle mode: picking one records it in the match
/// setup, centres its button, hides the others and opens the mode's setup panel; each mode's
/// back action undoes that. Which mode is open lives in the scene objects, not here.
class MyModeSelection : public Component {
  public:
    Ref<SceneObject> panel;                 ///< opens and closes by its vertical scale
    Ref<UiRect> bg;                         ///< faded in by opacity
    Ref<SceneObject> deathMatchButton;      ///< rests at local x -564
    Ref<SceneObject> captureTheFlagButton;  ///< rests at local x -187
    Ref<SceneObject> freeForAllButton;      ///< rests at local x 188
    Ref<SceneObject> careerButton;
    Ref<SceneObject> panelBackButton;
    Ref<SceneObject> deathMatchPanel;  ///< carries DeathMatchPanel
    Ref<SceneObject> captureTheFlagPanel;
    Ref<SceneObject> freeForAllPanel;
    Ref<TextWidget> headingText;
    Ref<TextWidget> earningText;  ///< the saved cash total

    /// Shows the saved cash total in earningText.
    void UpdateEarning();
    /// Buttons: pick a mode.
    void PlayDeathMatch();
    void PlayCaptureTheFlag();
    void PlayFreeForAll();
    /// Buttons, reachable while that mode is open: back to the mode list.
    void BackFromDeathMatch();
    void BackFromCaptureTheFlag();
    void BackFromFreeForAll();
    /// Delayed named calls, 0.2 s after a back: show the buttons that the pick hid.
    void FromDPanel();
    void FromCPanel();
    void FromFPanel();
    /// Button: folds the page away; its object is hidden 0.17 s later by OnDeActivate.
    void DisableMe();
    void OnDeActivate();
    /// Timed routine: sets the heading to `text` 0.15 s from now, while the heading fades.
    Routine ChangeText(std::string text);

    static void Describe(ComponentInfoBuilder<MyModeSelection>& d);

  protected:
    void OnCreated() override;
    void OnShown() override;

  private:
    struct ModeRow;
    static const ModeRow kRows[3];

    void Pick(const ModeRow& row);
    void Back(const ModeRow& row);
    void ShowOthers(const ModeRow& row, bool shown) const;
    void BlinkHeading();
    void MoveButton(SceneObject& button, float x, float scale);
    void FoldPanel(float height);
    void FadeInBackground();

    float headingAlpha_ = 1.0f;  ///< the heading's own opacity, where every blink returns
    int blink_ = 0;              ///< the running blink's animation id
};

}  // namespace wf
