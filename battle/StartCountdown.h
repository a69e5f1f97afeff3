#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/ui/TextWidget.h"

namespace wf {

/// "3, 2, 1, GO" over the first seconds of a match, then its object hides. Only a show: the
/// player may drive from the first frame and the computer drivers keep their own timing.
class StartCountdown : public Component {
  public:
    Ref<TextWidget> text;

    /// Game seconds "GO" stays after the count.
    static constexpr float kGoSeconds = 0.8f;
    /// The text `elapsed` game seconds into the match; "" once it is over.
    static std::string Label(float elapsed);
    /// How much larger than its set size the text is drawn: each word lands from 1.6 down to 1.
    static float ScaleAt(float elapsed);

    static void Describe(ComponentInfoBuilder<StartCountdown>& d);

  protected:
    void OnFirstRun() override;
    void OnFrame() override;

  private:
    double start_ = 0.0;
};

}  // namespace wf
