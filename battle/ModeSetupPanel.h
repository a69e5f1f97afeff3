#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/ui/TextWidget.h"

namespace wf {

class SceneObject;

/// The small panel on which the player sets a battle's car count and match length before the
/// showroom. Every change goes straight into the match setup. DeathMatchPanel,
/// CaptureTheFlagPanel and FreeForAllPanel differ only in whether `player` counts one of two
/// equal teams or the whole field.
class ModeSetupPanel : public Component {
  public:
    Ref<SceneObject>
        playerHandler;             ///< row of the car-count buttons; shown 0.125 s after the panel
    Ref<SceneObject> timeHandler;  ///< row of the match-time buttons; shown with playerHandler
    Ref<TextWidget> playersText;
    Ref<TextWidget> timeText;     ///< minutes:seconds
    int minPlayers = 1;           ///< lower bound of `player`; the scene sets its own
    int maxPlayer = 5;            ///< upper bound of `player`; the scene sets its own
    int player = 2;               ///< cars per team, or cars in all for Free For All
    float minMatchTime = 60.0f;   ///< seconds
    float maxMatchTime = 500.0f;  ///< seconds
    float matchTime = 100.0f;     ///< seconds; steps of 10
    float minutes = 0.0f;         ///< whole minutes of matchTime, as shown
    float seconds = 0.0f;         ///< the rest of matchTime in seconds, as shown

    /// Shows both button rows (a delayed named call after the panel is shown).
    void EnableSides();
    /// Buttons: one car more or fewer, ignored at maxPlayer or minPlayers.
    void IncreasePlayer();
    void DecreasePlayer();
    /// Buttons: 10 s more or fewer; the bound is checked before the step.
    void IncreaseTime();
    void DecreaseTime();
    /// Recomputes minutes and seconds and shows them in timeText.
    void UpdateTime();
    /// Button: on to the showroom behind the settings manager's loading cover.
    void Next();

  protected:
    template <typename T>
    static void DescribeShared(ComponentInfoBuilder<T>& d);

    void OnShown() override;
    void OnHidden() override;

    /// True when `player` is the size of one of two equal teams.
    virtual bool TwoTeams() const = 0;

  private:
    void StepPlayers(int delta);
    void StepTime(float delta);
    void WriteCarCount() const;
    void ShowRows(bool shown) const;
    std::string CheckBounds() const;
};

template <typename T>
void ModeSetupPanel::DescribeShared(ComponentInfoBuilder<T>& d) {
    d.Field("playerHandler", &ModeSetupPanel::playerHandler);
    d.Field("timeHandler", &ModeSetupPanel::timeHandler);
    d.Field("playersText", &ModeSetupPanel::playersText);
    d.Field("timeText", &ModeSetupPanel::timeText);
    d.Field("minPlayers", &ModeSetupPanel::minPlayers);
    d.Field("maxPlayer", &ModeSetupPanel::maxPlayer);
    d.Field("player", &ModeSetupPanel::player);
    d.Field("minMatchTime", &ModeSetupPanel::minMatchTime);
    d.Field("maxMatchTime", &ModeSetupPanel::maxMatchTime);
    d.Field("matchTime", &ModeSetupPanel::matchTime);
    d.Field("minutes", &ModeSetupPanel::minutes);
    d.Field("seconds", &ModeSetupPanel::seconds);
    d.Operation("EnableSides", &ModeSetupPanel::EnableSides);
    d.Operation("IncreasePlayer", &ModeSetupPanel::IncreasePlayer);
    d.Operation("DecreasePlayer", &ModeSetupPanel::DecreasePlayer);
    d.Operation("IncreaseTime", &ModeSetupPanel::IncreaseTime);
    d.Operation("DecreaseTime", &ModeSetupPanel::DecreaseTime);
    d.Operation("UpdateTime", &ModeSetupPanel::UpdateTime);
    d.Operation("Next", &ModeSetupPanel::Next);
    d.Validate(&ModeSetupPanel::CheckBounds);
}

}  // namespace wf
