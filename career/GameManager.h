#pragma once

#include <vector>

#include "career/Mission.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"

namespace wf {

class SceneObject;

/// The career level runtime, one per level: builds the saved level from its mission row, runs
/// the mission test, opens the outcome dialogs and fires the weapon. It also watches the level
/// for its ends: each destroyed enemy (a kill and a mission test), each checkpoint (a mission
/// test), the player's car destroyed and the clock run out (both lose the level).
class GameManager : public Component {
  public:
    /// The manager of the level now running; set by every new level, never cleared.
    static Ref<GameManager> instance;

    std::vector<Ref<SceneObject>> enemyCarModels;  ///< computer-driven car templates
    Ref<SceneObject> levelCompletedDialog;         ///< hidden; carries LevelCompleteDialog
    Ref<SceneObject> levelFailedDialog;            ///< hidden; carries LevelFailedDialog
    /// Point j (its position and rotation) receives the j-th enemy car.
    std::vector<Ref<SceneObject>> AISpawnPoints;
    std::vector<Mission> missiondata;  ///< indexed by level number 0..9
    int kill = 0;                      ///< kills reported through KillEnemy
    int level = 0;                     ///< the saved "Level", checked against the ten rows
    /// The arena's capture point; the level puts a LevelCheckpoint on it, so that driving in
    /// passes a checkpoint while the point moves on as it does in Capture The Flag.
    Ref<SceneObject> capturePoint;
    /// Bound to the interface's GameCalculation: shown while the interface holds an end or a
    /// lost flag and no outcome dialog is open, it takes the level to the result scene.
    Ref<SceneObject> resultButton;

    /// Spawns the level's enemies at the spawn points and sets the match clock's time.
    void CreateAICAR();
    /// Completes the level when the destroyed cars equal the row's enemies or the checkpoints
    /// equal its checkpoint goal (equality: a count past its goal does not complete).
    void checkMission();
    /// Ends the level as won and shows the complete dialog 1 s (game time) later.
    void EnableCompleteDialog();
    /// Ends the level as lost and shows the failed dialog 1 s (game time) later.
    void EnableFailedDialog();
    void CompleteDialog();
    void FailedDialog();
    /// One enemy destroyed: counts it and raises the interface's end flag.
    void KillEnemy();
    /// The player's car is gone: raises the interface's lost flag.
    void PlayerKill();
    /// The fire button: fires the weapon that ran last, if any.
    void shot();

    /// The mission row of the level being played, or nullptr when the table lacks it.
    const Mission* Row() const;
    /// True once the level was won or lost; the watch then stands still.
    bool Ended() const { return ended_; }

    static void Describe(ComponentInfoBuilder<GameManager>& d);

  protected:
    void OnCreated() override;
    void OnFirstRun() override;
    void OnFrame() override;

  private:
    void ReadLevel();
    void MarkCapturePoint();
    void ReadFireInput();
    void ShowResultButton() const;
    void SpawnEnemy(int j);
    void RestartClock() const;
    void WatchEnemies();
    void WatchCheckpoints();
    void WatchPlayer();
    void WatchClock();
    void Lose();

    bool ended_ = false;
    int seenDestroyed_ = 0;
    int seenCheckPoints_ = 0;
    bool playerSeen_ = false;
    bool clockSeenRunning_ = false;
};

}  // namespace wf
