#pragma once

#include <string>
#include <vector>

#include "battle/MonsterSpecification.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextWidget.h"

namespace wf {

class SceneObject;

/// The battle showroom: one vehicle at a time on the display spot with its stat bars and price,
/// bought with saved cash and taken into the match once owned. A vehicle's scene-object name is
/// its ownership key in the saved store.
class MonsterSelection : public Component {
  public:
    std::vector<Ref<SceneObject>> monsters;  ///< in vehicle-index order, each with its stats
    Ref<SceneObject> spawnPoint;             ///< the display spot (position and rotation)
    Ref<SceneObject> healthBar;              ///< horizontal scale health / maxHealth
    Ref<SceneObject> damagePowerBar;         ///< horizontal scale damagePower / maxDamagePower
    Ref<SceneObject> speedBar;               ///< horizontal scale speed / maxSpeed
    Ref<SceneObject> buyButton;              ///< shown only while a locked vehicle is shown
    Ref<SceneObject> notEnoughCashDialog;    ///< carries NotEnoughCashDialog
    float maxHealth = 150.0f;
    float maxDamagePower = 30.0f;
    float maxSpeed = 250.0f;
    Ref<TextWidget> monsterPrice;  ///< "$" and the price, or "OWNED"
    Ref<Button> playButton;        ///< pressable only while an owned vehicle is shown
    int currentPlayerCar = 0;      ///< index in monsters of the vehicle shown
    Ref<TextWidget> myEarningText;
    int earning = 0;                  ///< the saved cash as last read
    Ref<MonsterSpecification> specs;  ///< the shown vehicle's

    /// Takes vehicle `index`'s stats and shows the vehicle on the display spot.
    void ActivateMonster(int index);
    /// Hides vehicle `index`, back on the display spot.
    void DeActivateMonster(int index);
    /// earning and myEarningText from the saved cash.
    void UpdateEarning();
    /// Stat bars, price text, buy and play buttons for `stats`.
    void UpdateUI(MonsterSpecification& stats);
    /// Buttons: the next or previous vehicle; nothing at either end.
    void Next();
    void Last();
    /// Buy button: buys the shown vehicle, or opens the cash dialog when the cash is short.
    void BuyCar();
    /// Play button: into "GamePlay" with the shown vehicle, whatever the battle mode.
    void LoadDeathMatch();
    /// Back button: to the mode menu behind the settings manager's loading cover.
    void Back();

    static void Describe(ComponentInfoBuilder<MonsterSelection>& d);

  protected:
    void OnCreated() override;

  private:
    /// The vehicle at `index`, or nullptr (logged) when there is none.
    SceneObject* Monster(int index) const;
    bool Owned(const MonsterSpecification& stats) const;
    void Browse(int step);
    void Refresh();
    void ShowBar(const Ref<SceneObject>& bar, const char* field, float ratio);
    std::string CheckShowroom() const;
};

}  // namespace wf
