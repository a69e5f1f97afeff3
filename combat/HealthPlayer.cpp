/*
 * Keeps a car's health and carries a lethal hit through to its consequences. Damage lowers the
 * health, updates the fires and the bar, and at zero marks the car and asks the scene to destroy
 * it. The scoring waits for OnDestroyed, which acts only on a car so marked: it counts the loss,
 * lets the running mode's manager score and replace the car, then leaves a wreck. Whether a car is
 * the player's is settled once in OnShown and decides which bar is used and who is credited with
 * the loss.
 */
#include "combat/HealthPlayer.h"

#include <algorithm>

#include "battle/TeamMatchManager.h"
#include "career/UIManager.h"
#include "combat/AICarController.h"
#include "combat/Damage.h"
#include "combat/ModeManager.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SavedStore.h"
#include "platform/vehicles/CameraShake.h"
#include "state/Cash.h"
#include "state/CustomGameManager.h"
#include "state/MatchStats.h"
#include "state/SavedKeys.h"

namespace wf {

Ref<HealthPlayer> HealthPlayer::Instance;

namespace {

// Together these cut the health into bands: 16 to 29 lights the small fire, 10 to 15 changes
// nothing, and below 10 the large fire takes over from a burning small one.
constexpr int kSmallFireBelow = 30;
constexpr int kNoFireChangeBelow = 16;
constexpr int kLargeFireBelow = 10;
// A hit of this many points shakes the player's camera at full strength; lighter ones less.
constexpr float kFullShakeDamage = 20.0f;

void Show(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void HealthPlayer::OnCreated() {
    Instance = this;
}

// Health is set here for every car outside the main menu, but a car without an AICarController
// goes on to be set up as the player's. IsDestroyed starts true, meaning that this car's loss is
// still to be counted.
void HealthPlayer::OnShown() {
    if (CustomGameManager::Instance().sceneName == "MainMenu") return;
    IsDestroyed = true;
    CurrentHealth = StartingHealth;
    if (Owner().Get<AICarController>()) return;
    SetUpPlayerCar();
}

void HealthPlayer::SetUpPlayerCar() {
    Log::Line("PlayerCar");
    // Must be set before Bar() is called below, because Bar() picks the interface's bar over the
    // carried one by this flag.
    isPlayerCar = true;
    Log::Line("HH");
    UIManager* ui = UIManager::instance.Get();
    PlayerHealthBar = ui ? ui->PlayerHP : Ref<FillImage>{};
    if (FillImage* bar = PlayerHealthBar.Get()) {
        Log::Line(bar->Owner().name);
    } else {
        Log::Line(Owner().Path() + ": no interface health bar; the player's health is not shown");
    }
    if (FillImage* bar = Bar()) bar->SetFill(1.0f);
}

void HealthPlayer::OnFirstRun() {
    if (Owner().tag != tags::kEnemyCars) return;
    if (FillImage* bar = aiHealthBar.Get()) bar->color = Color::Red();
}

FillImage* HealthPlayer::Bar() const {
    return isPlayerCar ? PlayerHealthBar.Get() : aiHealthBar.Get();
}

// The casts matter: whole-number division would give 0 for anything below full health. With 45 of
// 60 points the bar fills to 0.75. A StartingHealth of 0 shows an empty bar instead of dividing by
// zero.
void HealthPlayer::FillBar() const {
    FillImage* bar = Bar();
    if (!bar) return;
    bar->SetFill(StartingHealth > 0
                     ? static_cast<float>(CurrentHealth) / static_cast<float>(StartingHealth)
                     : 0.0f);
}

// With a StartingHealth of 100, healing 30 at 85 gives 115, which is cut back to 100. The fires
// are left as they are, since only damage runs UpdateFires.
void HealthPlayer::AddHealth(int health) {
    CurrentHealth = std::min(CurrentHealth + health, StartingHealth);
    FillBar();
}

void HealthPlayer::ApplyDamagPlayer(float damage, const std::string& name) {
    // Two hits in the frame the car dies in must not count its take-down or its attacker twice.
    if (isToDestroy) return;
    const int taken = WholeDamage(damage);
    if (isPlayerCar && taken > 0) {
        // The camera shake is optional, so a scene without the service just skips it. A hit of 10
        // points shakes at 0.5.
        if (CameraShake* shake = GetScene().Services().Find<CameraShake>())
            shake->Shake(static_cast<float>(taken) / kFullShakeDamage);
    }
    // At 12 points a hit of 15 gives -3, so Destroy runs and stores 0 instead of the negative
    // value. FillBar comes after both branches and therefore empties the bar on the lethal hit
    // too.
    const int h = CurrentHealth - taken;
    if (h <= 0) {
        Destroy(name);
    } else {
        CurrentHealth = h;
        UpdateFires(h);
    }
    FillBar();
}

// smallFireFlag makes each switch happen once: a drop from 35 to 25 shows the small fire, further
// hits down to 10 leave it burning, and 8 swaps it for the large one and clears the flag.
void HealthPlayer::UpdateFires(int health) {
    if (health >= kNoFireChangeBelow) {
        if (health < kSmallFireBelow && !smallFireFlag) {
            smallFireFlag = true;
            Show(smallFire, true);
        }
    } else if (health < kLargeFireBelow && smallFireFlag) {
        Show(smallFire, false);
        Show(largeFire, true);
        smallFireFlag = false;
    }
}

// The name is kept only when the player struck the blow, and it must be stored before OnDestroyed
// runs, as ScoreFreeForAll reads it there. The take-down is added to the saved total here, in
// whatever mode is being played.
void HealthPlayer::Destroy(const std::string& name) {
    isToDestroy = true;
    CurrentHealth = 0;
    if (name == kPlayerAttackerName) {
        attackerName = name;
        SavedStore& store = GetScene().Services().Get<SavedStore>();
        AddToSaved(store, keys::kTakeDown, 1);
    } else {
        attackerName.clear();
    }
    GetScene().Destroy(Owner());
    // The owner can still be read here because it is removed only at the end of the frame.
    // Clearing IsDestroyed keeps one car from being counted twice.
    if (Owner().tag != tags::kPlayer && IsDestroyed) {
        ++CustomGameManager::Instance().destroyedCars;
        IsDestroyed = false;
    }
    Log::Line("Destroyed");
}

void HealthPlayer::OnDestroyed() {
    // A car removed for another reason than lost health stops here: no loss, no score, no
    // replacement and no wreck.
    if (!isToDestroy) return;
    isToDestroy = false;
    CountLoss();
    const std::string& mode = CustomGameManager::Instance().battleMode;
    const bool freeForAll = mode == modes::kFreeForAll;
    const bool teamMatch = mode == modes::kDeathMatch || mode == modes::kCaptureTheFlag;
    if (freeForAll) Log::Line("FFA");
    if (freeForAll || teamMatch) {
        if (TeamMatchManager* manager = ModeManager::Running()) {
            if (freeForAll) {
                ScoreFreeForAll(*manager);
            } else {
                ScoreTeamMatch(*manager, mode == modes::kDeathMatch ? 5 : 3);
            }
        } else {
            Log::Line(Owner().Path() + ": no " + mode +
                      " manager is running; the loss scores nothing");
        }
    }
    LeaveWreck();
}

// The first score argument is true when the player's side lost the car and false for an enemy
// loss. The player's car is tested before the tags, so it gets the player's kind of replacement
// whatever its tag.
void HealthPlayer::ScoreTeamMatch(TeamMatchManager& manager, int points) const {
    if (isPlayerCar) {
        manager.UpdateScoreBoard(true, points);
        manager.SpawnNewCar(false, true);
    } else if (Owner().tag == tags::kMyCars) {
        manager.UpdateScoreBoard(true, points);
        manager.SpawnNewCar(false, false);
    } else if (Owner().tag == tags::kEnemyCars) {
        manager.UpdateScoreBoard(false, points);
        manager.SpawnNewCar(true, false);
    }
}

// Only an enemy car brought down by the player changes the score; one destroyed by anyone else is
// just replaced.
void HealthPlayer::ScoreFreeForAll(TeamMatchManager& manager) const {
    if (isPlayerCar) {
        Log::Line("Player Car Destroyed");
        manager.SpawnNewCar(false, true);
    } else if (Owner().tag == tags::kEnemyCars) {
        if (attackerName == kPlayerAttackerName) {
            Log::Line("Other Car Destroyed");
            manager.UpdateScoreBoard(false, 5);
        }
        manager.SpawnNewCar(true, false);
    }
}

void HealthPlayer::CountLoss() const {
    MatchStats& stats = GetScene().Services().Get<MatchStats>();
    if (isPlayerCar) {
        ++stats.destroyedPlayer;
    } else if (Owner().tag == tags::kMyCars) {
        ++stats.destroyedMyTeam;
    } else if (Owner().tag == tags::kEnemyCars) {
        ++stats.destroyedEnemyTeam;
    }
}

void HealthPlayer::LeaveWreck() {
    SceneObject* wreck = destroyedCar.Get();
    if (!wreck) {
        Log::Line(Owner().Path() + ": no destroyedCar template; no wreck is left");
        return;
    }
    GetScene().Clone(*wreck, Owner().placement.Position(), Owner().placement.Rotation());
}

std::string HealthPlayer::CheckStartingHealth() const {
    return StartingHealth > 0 ? "" : "StartingHealth must be greater than 0";
}

void HealthPlayer::Describe(ComponentInfoBuilder<HealthPlayer>& d) {
    d.Name("HealthPlayer");
    d.Field("StartingHealth", &HealthPlayer::StartingHealth);
    d.Field("CurrentHealth", &HealthPlayer::CurrentHealth);
    d.Field("PlayerHealthBar", &HealthPlayer::PlayerHealthBar);
    d.Field("aiHealthBar", &HealthPlayer::aiHealthBar);
    d.Field("speed", &HealthPlayer::speed);
    d.Field("smallFire", &HealthPlayer::smallFire);
    d.Field("largeFire", &HealthPlayer::largeFire);
    d.Field("destroyedCar", &HealthPlayer::destroyedCar);
    d.Field("IsDestroyed", &HealthPlayer::IsDestroyed);
    d.Operation("AddHealth", &HealthPlayer::AddHealth);
    d.Validate(&HealthPlayer::CheckStartingHealth);
}

}  // namespace wf
