#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/time/Routine.h"
#include "platform/ui/TextWidget.h"

namespace wf {

/// The match clock: counts the match setup's matchTime down in scaled game time, shows it as
/// minutes and seconds five times a second, and when it runs out ends the match of the current
/// battle mode and hides its own object. The only thing that ends a battle match.
class Countdown : public Component {
  public:
    /// The last clock created.
    static Ref<Countdown> instance;

    float timeLeft = 300.0f;  ///< seconds of game time; goes below 0 at the end
    bool stop = true;         ///< true before the clock is shown and after it ran out
    Ref<TextWidget> text;

    /// Runs the clock from `from` seconds (each time it is shown, from the setup's matchTime):
    /// one step at once, so 0 or less ends the match here, then the display refreshes.
    void startTimer(float from);
    /// Adds 10 s. Bound to a button only; restarts no stopped clock and waits for the next
    /// refresh to show.
    void AddTime();

    static void Describe(ComponentInfoBuilder<Countdown>& d);

  protected:
    void OnCreated() override;
    void OnShown() override;
    void OnFrame() override;

  private:
    void Step();
    void TakeUpWrittenTime();
    void RunOut();
    Routine Display();

    float minutes = 0.0f;
    float seconds = 0.0f;  ///< at most 59, so the rounded display never reads 60
    /// The count itself, in double: timeLeft is its 32-bit view.
    double left_ = 300.0;
};

}  // namespace wf
