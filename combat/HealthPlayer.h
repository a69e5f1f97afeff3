#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/ui/FillImage.h"
#include "platform/ui/TextWidget.h"

namespace wf {

class SceneObject;
class TeamMatchManager;

/// A car's health, on its root object (the one carrying its physical body): the bar, the two
/// fire effects, destruction at 0 and, when the car goes, the score, the replacement and the wreck.
class HealthPlayer : public Component {
  public:
    /// The component created last; nothing reads it.
    static Ref<HealthPlayer> Instance;

    int StartingHealth = 0;  ///< full health, from the car template; must be greater than 0
    int CurrentHealth = 0;   ///< 0..StartingHealth once set up
    Ref<FillImage>
        PlayerHealthBar;         ///< the interface's bar, taken at set-up for the player's car only
    Ref<FillImage> aiHealthBar;  ///< the bar the car carries (every car but the player's)
    Ref<TextWidget> speed;       ///< set in templates; no rule reads or writes it
    Ref<SceneObject> smallFire;  ///< hidden in the template
    Ref<SceneObject> largeFire;  ///< hidden in the template
    Ref<SceneObject> destroyedCar;  ///< wreck template cloned where the car stood
    /// True while this car's destruction has not been counted into `destroyedCars` yet.
    bool IsDestroyed = false;

    /// Heals by `health`, never above StartingHealth. Called by the health pick-up.
    void AddHealth(int health);
    /// Takes `damage` (speed or weapon damage, its fraction dropped) dealt by `name`; at 0 the
    /// car is destroyed at the end of the frame. A car already destroyed takes no more hits.
    void ApplyDamagPlayer(float damage, const std::string& name);

    bool IsPlayerCar() const { return isPlayerCar; }
    /// True once the health reached 0 and the car is on its way out.
    bool IsToDestroy() const { return isToDestroy; }
    bool SmallFireBurning() const { return smallFireFlag; }
    /// "MyMonster" when the player dealt the lethal blow, otherwise "".
    const std::string& AttackerName() const { return attackerName; }

    static void Describe(ComponentInfoBuilder<HealthPlayer>& d);

  protected:
    void OnCreated() override;
    void OnShown() override;
    void OnFirstRun() override;
    void OnDestroyed() override;

  private:
    std::string CheckStartingHealth() const;
    FillImage* Bar() const;
    void FillBar() const;
    void SetUpPlayerCar();
    void UpdateFires(int health);
    void Destroy(const std::string& name);
    void ScoreTeamMatch(TeamMatchManager& manager, int points) const;
    void ScoreFreeForAll(TeamMatchManager& manager) const;
    void CountLoss() const;
    void LeaveWreck();

    bool isToDestroy = false;
    bool isPlayerCar = false;
    bool smallFireFlag = false;
    std::string attackerName;
};

}  // namespace wf
