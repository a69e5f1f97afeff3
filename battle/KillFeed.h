#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/ui/TextWidget.h"

namespace wf {

class SceneObject;

/// One line on the HUD for each car destroyed, newest on top, each fading out after a while.
class KillFeed : public Component {
  public:
    std::vector<Ref<TextWidget>> lines;        ///< top first; the feed holds as many as there are
    float seconds = 4.0f;                      ///< game seconds a line stays, its fade included
    float fadeSeconds = 1.0f;                  ///< the last part of `seconds`, in which it fades
    Color killColor{1.0f, 0.85f, 0.2f, 1.0f};  ///< a car the player destroyed
    Color lossColor{1.0f, 0.45f, 0.4f, 1.0f};  ///< the player's own car
    Color otherColor = Color::White();         ///< every other loss

    /// What the feed says of a destroyed car called `car`.
    static std::string Line(const std::string& car, bool byPlayer, bool playersCar);
    /// Opacity of a line `age` game seconds old.
    static float OpacityAt(float age, float seconds, float fadeSeconds);

    static void Describe(ComponentInfoBuilder<KillFeed>& d);

  protected:
    // Late: a car whose health ran out during the frame is still there, and goes at its end.
    void OnLateFrame() override;

  private:
    struct Entry {
        std::string text;
        Color color;
        float age = 0.0f;
    };
    void NoteLosses();
    void Show();

    std::deque<Entry> entries_;
    std::vector<Ref<SceneObject>> watched_;
};

}  // namespace wf
