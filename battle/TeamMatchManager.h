#pragma once

#include <string>
#include <vector>

#include "battle/SpawnSpot.h"
#include "combat/CarSpawner.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/ui/TextWidget.h"

namespace wf {

class SceneObject;

/// What the three battle-mode managers share: spawning both teams, replacing destroyed cars,
/// bringing the player back, the two scores and their display, and the end of the match.
/// DMManager, CTFManager and FFAManager differ only where they override.
class TeamMatchManager : public Component {
  public:
    /// Seconds of game time between the player's loss and the new car; the HUD counts them down.
    static constexpr float kRespawnSeconds = 3.0f;

    int totalPlayers = 8;                ///< cars in the match; read by the end dialog
    std::vector<Ref<SceneObject>> cars;  ///< vehicle templates in showroom order
    std::vector<Ref<SceneObject>> enemyTeamSpawnPosition;
    std::vector<Ref<SceneObject>> myTeamSpawnPosition;
    Ref<SceneObject> myTeamObj;
    Ref<SceneObject> enemyTeamObj;
    Ref<SceneObject> matchStatus;
    Ref<SceneObject> endDialog;
    Ref<TextWidget> myTeamScoreText;
    Ref<TextWidget> enemyTeamScoreText;
    Ref<TextWidget> matchModeInfoText;
    Ref<CarSpawner> carSpawner;
    int myTeamScore = 0;
    int enemyTeamScore = 0;
    Ref<SoundSource> audioSource;
    int reward = 500;       ///< reward unit read by the end dialog
    std::string medicPick;  ///< clip played on a health pick-up

    /// Replaces a destroyed car at once (the player's after 3 s) at the first of its team's spawn
    /// points that no car stands on, or beside one when all are taken. Ignored once the match is
    /// over.
    void SpawnNewCar(bool isEnemy, bool isPlayerCar);
    /// Adds points to one side and refreshes the display. Ignored once the match is over.
    virtual void UpdateScoreBoard(bool isEnemyScore, int score);
    /// Ends the match (the clock calls this): scoring and replacing stop, the end dialog opens.
    void EnableEndDialog();
    /// Plays the health pick-up clip once.
    void PlayMedicAudio();
    /// Asks the spawner for the player's vehicle; runs even after the match ended.
    virtual void SpawnPlayerAgain();

    bool IsGameOver() const { return isGameOver; }
    int EnemyModel() const { return EnemyRandNumber; }

  protected:
    template <typename T>
    static void DescribeShared(ComponentInfoBuilder<T>& d);

    void OnHidden() override;

    /// The mode's text in the match setup and its on-screen title.
    virtual const char* ModeText() const = 0;
    virtual const char* Title() const = 0;
    /// Steps run each time the manager is shown.
    virtual void Begin();
    /// Template of the next enemy car.
    virtual int EnemyTemplateIndex();

    void GetUniqueRandomNumber();
    /// Spawns `count` cars at the enemy spawn points; `count` is within them.
    void SpawnEnemyCars(int count);
    void SpawnMyTeamCars(int count);
    /// Clones cars[model] at the spawn point, tags it and puts it under the team object.
    void SpawnCar(int model, const Ref<SceneObject>& spawnPoint, const char* tag,
                  const Ref<SceneObject>& team);
    void SpawnCarAt(int model, const SpawnSpot::Pose& pose, const char* tag,
                    const Ref<SceneObject>& team);
    /// cars[model], or null when the index is outside the list or its template is missing.
    const SceneObject* TemplateOf(int model) const;
    /// The cars a match of `wanted` in all (player included) puts on each side, each side cut
    /// to its spawn points. A cut is warned about once, with the car count that remains.
    struct Lineup {
        int enemies = 0;
        int mates = 0;
    };
    Lineup FitTeams(int wanted) const;
    /// `wanted`, or the spawn points there are when fewer (warned about).
    int FitToSpawnPoints(int wanted, std::size_t points) const;
    void WarnCapped(int wanted, int capped) const;
    void Pop(TextWidget& text, const Vec3& target);
    void ShowTitle();

    bool isGameOver = false;
    int EnemyRandNumber = 0;
};

template <typename T>
void TeamMatchManager::DescribeShared(ComponentInfoBuilder<T>& d) {
    d.OnePerScene();
    d.Field("totalPlayers", &TeamMatchManager::totalPlayers);
    d.Field("cars", &TeamMatchManager::cars);
    d.Field("enemyTeamSpawnPosition", &TeamMatchManager::enemyTeamSpawnPosition);
    d.Field("myTeamSpawnPosition", &TeamMatchManager::myTeamSpawnPosition);
    d.Field("myTeamObj", &TeamMatchManager::myTeamObj);
    d.Field("enemyTeamObj", &TeamMatchManager::enemyTeamObj);
    d.Field("matchStatus", &TeamMatchManager::matchStatus);
    d.Field("endDialog", &TeamMatchManager::endDialog);
    d.Field("myTeamScoreText", &TeamMatchManager::myTeamScoreText);
    d.Field("matchModeInfoText", &TeamMatchManager::matchModeInfoText);
    d.Field("carSpawner", &TeamMatchManager::carSpawner);
    d.Field("myTeamScore", &TeamMatchManager::myTeamScore);
    d.Field("enemyTeamScore", &TeamMatchManager::enemyTeamScore);
    d.Field("audioSource", &TeamMatchManager::audioSource);
    d.Field("reward", &TeamMatchManager::reward);
    d.Field("medicPick", &TeamMatchManager::medicPick);
    d.Operation("SpawnPlayerAgain", &TeamMatchManager::SpawnPlayerAgain);
    d.Operation("EnableEndDialog", &TeamMatchManager::EnableEndDialog);
    d.Operation("PlayMedicAudio", &TeamMatchManager::PlayMedicAudio);
}

}  // namespace wf
