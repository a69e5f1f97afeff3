#pragma once

#include <string>

#include "platform/audio/SoundSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/ui/TextWidget.h"

namespace wf {

class SceneObject;

/// The career result scene "GameOver": pays a random earning for a won level, shows the won or
/// lost banner, and offers the next level, a restart, the way home and the rating page.
class GameOver : public Component {
  public:
    Ref<SceneObject> crash;          ///< the lost banner
    Ref<SceneObject> levelComplete;  ///< the won banner
    Ref<SceneObject> loading;        ///< shown by every button that leaves
    Ref<SceneObject> nextButton;     ///< usable while saved "Level" is below 10
    Ref<SceneObject> restart;
    Ref<TextWidget> EarningText;   ///< typed by its Typing component
    int totalEarning = 0;          ///< the earning, then the cash total after it was paid
    int levelpref = 0;             ///< saved "Level" at creation; nothing reads it
    Ref<SoundSource> source;       ///< played for a lost level
    Ref<SoundSource> musicSource;  ///< played for a won level

    /// Next level: saved "Level" + 1, then "GamePlay" (button).
    void NextBtnFun();
    /// The same level again, behind the loading cover (button).
    void RestartBtnFun();
    /// To "MainMenu" (button).
    void HomeBtnFun();
    /// Opens `link` in the device's browser (button; the link is the binding's text).
    void RateUs(const std::string& link);

    /// Earnings are drawn from 3000 to 3999 inclusive.
    static constexpr int kLeastEarning = 3000;
    static constexpr int kMostEarning = 3999;

    static void Describe(ComponentInfoBuilder<GameOver>& d);

  protected:
    void OnCreated() override;
    void OnFirstRun() override;
    void OnFrame() override;

  private:
    void ShowWon();
    void ShowLost();
    void TypeEarning(const std::string& line) const;
    void Leave(const char* sceneName, bool behindCover) const;
};

}  // namespace wf
