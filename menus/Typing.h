#pragma once

#include <cstddef>
#include <string>

#include "platform/audio/SoundSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/time/Routine.h"
#include "platform/ui/TextWidget.h"

namespace wf {

/// Types a line into a text widget one character at a time, with a click per character.
class Typing : public Component {
  public:
    std::string message = "Hello World";
    /// Where the text shows; the object's own text widget when it has one.
    Ref<TextWidget> textComp;
    float startdelay = 2.0f;    ///< seconds of game time before the first character
    float typingDelay = 0.01f;  ///< seconds of game time between characters

    /// Types `msg` after `startTime` seconds: the widget goes empty, then gains one character
    /// per step until it reads `msg`, clicking once per step (length + 1 clicks). A call while
    /// one is typing starts a second one beside it. The career result scene calls it.
    void Typer(const std::string& msg, float startTime);

    static void Describe(ComponentInfoBuilder<Typing>& d);

  protected:
    void OnCreated() override;
    void OnFirstRun() override;

  private:
    void TakeSource();
    Routine TypeMessage();

    Ref<SoundSource> source;
};

}  // namespace wf
