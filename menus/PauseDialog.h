#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/ui/TextWidget.h"
#include "platform/ui/UiRect.h"

namespace wf {

/// The in-match pause dialog, opened by showing its object (the pause button): fades in over
/// the match, fades the global sound out, and 1.1 s later nearly stops game time (scale
/// 0.0001); resume, restart and home each set the time scale back to 1.
class PauseDialog : public Component {
  public:
    Ref<TextWidget> earningText;   ///< "$" + saved "TotalEarning"
    Ref<TextWidget> takeDownText;  ///< saved "TakeDown"
    Ref<TextWidget> scoreText;     ///< "TotalEarning" x "TakeDown" + 3500
    Ref<UiRect> panel;             ///< faded in and out by opacity
    bool isDecrease = true;        ///< true: each frame turns the global volume down; false: up

    /// Sets the time scale to 0.0001; the delayed call 1.1 s after opening. Skipped once a
    /// button has been pressed, so a quick resume is not frozen afterwards.
    void PauseGame();
    /// Resumes the match (button): time scale 1, panel fades out, the dialog hides 1.1 s later.
    void ResumeGame();
    /// Plays the same match again behind the loading cover (button).
    void Restart();
    /// Goes to the main menu behind the loading cover (button).
    void Home();
    /// Hides the dialog's object; the delayed call 1.1 s after ResumeGame.
    void DeActivate();

    static void Describe(ComponentInfoBuilder<PauseDialog>& d);

  protected:
    void OnShown() override;
    void OnFrame() override;
    void OnHidden() override;

  private:
    void ShowFigures();
    /// What the three buttons share: the event, sound back up, normal speed.
    void Leave(const char* event);
    void RestoreVolume();
};

}  // namespace wf
