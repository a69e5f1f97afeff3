/*
 * Builds a career level from its mission row, then polls shared state to find out when it ends.
 * Creation reads the saved level, zeroes the counts in CustomGameManager, spawns the enemies and
 * sets the clock. Each later frame compares those counts with the ones last seen and looks at the
 * player's car and the Countdown. The first win or loss sets ended_, which stops the watching, and
 * the matching dialog opens after a delay. UIManager is told of kills and outcomes along the way,
 * but the level still ends without it.
 */
#include "career/GameManager.h"

#include <string>

#include "battle/Countdown.h"
#include "career/CareerLevel.h"
#include "career/LevelCheckpoint.h"
#include "career/UIManager.h"
#include "combat/Explosions.h"
#include "combat/HealthPlayer.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/InputState.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SavedStore.h"
#include "platform/vehicles/PlayerVehicle.h"
#include "state/CustomGameManager.h"
#include "state/SavedKeys.h"

namespace wf {

Ref<GameManager> GameManager::instance;

namespace {

constexpr float kDialogDelay = 1.0f;

void Show(const Ref<SceneObject>& object, const char* field, const SceneObject& owner) {
    if (SceneObject* o = object.Get()) {
        o->SetActive(true);
    } else {
        Log::Line(owner.Path() + ": " + field + " is not set; no dialog opens");
    }
}

// Returns nullptr when no interface runs; callers then skip their report and carry on, and `what`
// tells the log which report was lost.
UIManager* Interface(const char* what) {
    UIManager* ui = UIManager::instance.Get();
    if (!ui) Log::Line(std::string("no level interface is running; ") + what + " is not noted");
    return ui;
}

}  // namespace

void GameManager::OnCreated() {
    instance = this;
    // Has to come before CreateAICAR, which picks its mission row by level.
    ReadLevel();
    // Battles fought before the level left their take-downs in the setup; the mission test
    // compares for equality, so the level has to count from 0 or it could never be completed.
    CustomGameManager& setup = CustomGameManager::Instance();
    // Both counts must be 0 before the first frame, because seenDestroyed_ and seenCheckPoints_
    // start at 0 and any difference is taken for news.
    setup.destroyedCars = 0;
    setup.checkPoints = 0;
    CreateAICAR();
    MarkCapturePoint();
}

void GameManager::MarkCapturePoint() {
    SceneObject* point = capturePoint.Get();
    if (!point) {
        Log::Line(Owner().Path() + ": capturePoint is not set; no checkpoint can be passed");
        return;
    }
    // A component already on the point is kept: two of them would each count the same entry.
    if (!point->Get<LevelCheckpoint>()) point->Add<LevelCheckpoint>();
}

void GameManager::ReadLevel() {
    level = CareerLevel::Saved(GetScene().Services().Get<SavedStore>(), Owner().Path());
}

void GameManager::OnFirstRun() {
    instance = this;
    kill = 0;
}

// The pointer reaches into missiondata, so it must not be kept across a change to that vector. A
// table shorter than the level number gives nullptr.
const Mission* GameManager::Row() const {
    if (level < 0 || level >= static_cast<int>(missiondata.size())) return nullptr;
    return &missiondata[static_cast<std::size_t>(level)];
}

void GameManager::CreateAICAR() {
    const Mission* row = Row();
    if (!row) {
        Log::Line(Owner().Path() + ": the mission table has " + std::to_string(missiondata.size()) +
                  " rows, none for level " + std::to_string(level) + "; no enemies are spawned");
        return;
    }
    // Keeps SpawnEnemy from drawing out of an empty list. The clock and the reward below are set
    // even when no enemy can be spawned.
    if (row->Enemy > 0 && enemyCarModels.empty()) {
        Log::Line(Owner().Path() + ": no enemyCarModels; no enemies are spawned");
    } else {
        for (int j = 0; j < row->Enemy; ++j) SpawnEnemy(j);
    }
    CustomGameManager& setup = CustomGameManager::Instance();
    setup.matchTime = row->matchtime;
    // A row without a reward leaves the missionReward already in the setup, and that is what the
    // complete dialog pays as its bonus.
    if (row->reward > 0) setup.missionReward = row->reward;
    // Follows the matchTime assignment because it reads the time back from the setup.
    RestartClock();
}

void GameManager::SpawnEnemy(int j) {
    // An index past the list and an entry with nothing set both end as nullptr, and only this one
    // enemy is skipped.
    const SceneObject* point = j < static_cast<int>(AISpawnPoints.size())
                                   ? AISpawnPoints[static_cast<std::size_t>(j)].Get()
                                   : nullptr;
    if (!point) {
        Log::Line(Owner().Path() + ": no spawn point " + std::to_string(j) + " of " +
                  std::to_string(AISpawnPoints.size()) + "; enemy " + std::to_string(j) +
                  " is not spawned");
        return;
    }
    const int models = static_cast<int>(enemyCarModels.size());
    // Range leaves out its upper bound: with three models pick is 0, 1 or 2.
    const int pick = GetScene().Services().Get<Random>().Range(0, models);
    const SceneObject* model = enemyCarModels[static_cast<std::size_t>(pick)].Get();
    if (!model) {
        Log::Line(Owner().Path() + ": enemyCarModels " + std::to_string(pick) +
                  " is not set; enemy " + std::to_string(j) + " is not spawned");
        return;
    }
    SceneObject& car =
        GetScene().Clone(*model, point->placement.Position(), point->placement.Rotation());
    // Every car calls itself "Player" when it is made, and a "Player" car's destruction is not
    // counted: the level's enemies must say what they are for the mission to see them go.
    car.tag = tags::kEnemyCars;
    // Row cannot be nullptr here, since CreateAICAR returns before spawning when there is none. A
    // row health of 0 or less leaves the clone with the health it came with.
    const int health = Row()->enemyHealth;
    if (health <= 0) return;
    if (HealthPlayer* rival = car.Get<HealthPlayer>()) {
        rival->StartingHealth = health;
        rival->CurrentHealth = health;
    }
}

void GameManager::RestartClock() const {
    // The clock takes its time when it is shown; one shown before the level was built would run
    // the last battle's time.
    Countdown* clock = Countdown::instance.Get();
    if (clock && clock->IsShown()) clock->startTimer(CustomGameManager::Instance().matchTime);
}

// The order settles ties: if the last enemy and the player's car are lost in the same frame,
// WatchEnemies ends the level first and it is won. Testing ended_ between the steps keeps a second
// dialog from being scheduled. Firing and the result button go on after the end.
void GameManager::OnFrame() {
    ReadFireInput();
    ShowResultButton();
    if (ended_) return;
    WatchEnemies();
    if (!ended_) WatchCheckpoints();
    if (!ended_) WatchPlayer();
    if (!ended_) WatchClock();
}

void GameManager::ReadFireInput() {
    // Fire on F or the left Control key, or the pad's X; the on-screen button calls shot itself.
    const InputState* input = GetScene().Services().Find<InputState>();
    if (!input) return;
    // The inputs are joined into one flag, so pressing two of them in the same frame still calls
    // shot once.
    const bool pressed = input->Pressed(Key::F) || input->Pressed(Key::LeftControl) ||
                         input->pad.pressed[static_cast<std::size_t>(PadButton::X)];
    if (pressed) shot();
}

void GameManager::ShowResultButton() const {
    SceneObject* button = resultButton.Get();
    if (!button) return;
    const UIManager* ui = UIManager::instance.Get();
    // A dialog that is not set counts as closed, so it does not hold the button back.
    const auto open = [](const Ref<SceneObject>& dialog) { return dialog && dialog->ActiveSelf(); };
    const bool shown = ui && (ui->gameOver || ui->endPosition) && !open(levelCompletedDialog) &&
                       !open(levelFailedDialog);
    if (button->ActiveSelf() != shown) button->SetActive(shown);
}

// Reports each loss since the last frame, then tests the mission once. With 1 seen and 3
// destroyed, KillEnemy runs twice and checkMission sees 3. A count that fell is taken over without
// a kill or a test.
void GameManager::WatchEnemies() {
    const int destroyed = CustomGameManager::Instance().destroyedCars;
    if (destroyed == seenDestroyed_) return;
    const bool more = destroyed > seenDestroyed_;
    while (seenDestroyed_ < destroyed) {
        ++seenDestroyed_;
        KillEnemy();
    }
    seenDestroyed_ = destroyed;
    if (more) checkMission();
}

void GameManager::WatchCheckpoints() {
    const int passed = CustomGameManager::Instance().checkPoints;
    if (passed == seenCheckPoints_) return;
    seenCheckPoints_ = passed;
    checkMission();
}

// The level is lost when a car seen earlier is gone or its health says it is to be destroyed.
// Until playerSeen_ is set, a missing car only means that it has not arrived yet. A car without
// HealthPlayer counts as alive.
void GameManager::WatchPlayer() {
    const SceneObject* car = GetScene().Services().Get<PlayerVehicle>().Current();
    const HealthPlayer* health = car ? car->Get<HealthPlayer>() : nullptr;
    if (car && !(health && health->IsToDestroy())) {
        playerSeen_ = true;
        return;
    }
    if (!playerSeen_) return;
    PlayerKill();
    EnableFailedDialog();
}

void GameManager::WatchClock() {
    const Countdown* clock = Countdown::instance.Get();
    // Both conditions are needed: a clock stopped with time left, or standing at exactly 0, does
    // not lose the level.
    if (!clock || !clock->stop || !(clock->timeLeft < 0.0f)) return;
    Log::Line("the level's time ran out");
    if (UIManager* ui = Interface("the lost level")) ui->Wait();
    EnableFailedDialog();
}

void GameManager::checkMission() {
    const Mission* row = Row();
    if (!row) return;
    const CustomGameManager& setup = CustomGameManager::Instance();
    if (setup.destroyedCars == row->Enemy || setup.checkPoints == row->chasepoint)
        EnableCompleteDialog();
}

void GameManager::EnableCompleteDialog() {
    // Set now rather than when the dialog opens, so that OnFrame finds no other end during the
    // delay.
    ended_ = true;
    // Lets the interface's result routing see a level won on checkpoints alone.
    if (UIManager* ui = Interface("the won level")) ui->CompleteFunction();
    After(kDialogDelay, "CompleteDialog");
}

void GameManager::EnableFailedDialog() {
    ended_ = true;
    After(kDialogDelay, "FailedDialog");
}

void GameManager::CompleteDialog() {
    Show(levelCompletedDialog, "levelCompletedDialog", Owner());
}

void GameManager::FailedDialog() {
    Show(levelFailedDialog, "levelFailedDialog", Owner());
}

// Only kill is raised here. The mission test reads destroyedCars from the setup, so calling this
// alone brings the level no nearer to its goal.
void GameManager::KillEnemy() {
    ++kill;
    Log::Line("kill :" + std::to_string(kill));
    if (UIManager* ui = Interface("the kill")) ui->CompleteFunction();
}

// Reports the loss without ending the level; WatchPlayer calls EnableFailedDialog for that.
void GameManager::PlayerKill() {
    Log::Line("PlayerDead");
    if (UIManager* ui = Interface("the player's loss")) ui->FailedFunction();
}

void GameManager::shot() {
    if (Explosions* weapon = Explosions::exp_ins.Get()) weapon->Fire();
}

void GameManager::Describe(ComponentInfoBuilder<GameManager>& d) {
    d.Name("GameManager");
    d.Field("enemyCarModels", &GameManager::enemyCarModels);
    d.Field("levelCompletedDialog", &GameManager::levelCompletedDialog);
    d.Field("levelFailedDialog", &GameManager::levelFailedDialog);
    d.Field("AISpawnPoints", &GameManager::AISpawnPoints);
    d.Field("missiondata", &GameManager::missiondata);
    d.Field("kill", &GameManager::kill);
    d.Field("level", &GameManager::level);
    d.Field("capturePoint", &GameManager::capturePoint);
    d.Field("resultButton", &GameManager::resultButton);
    d.Operation("CreateAICAR", &GameManager::CreateAICAR);
    d.Operation("checkMission", &GameManager::checkMission);
    d.Operation("EnableCompleteDialog", &GameManager::EnableCompleteDialog);
    d.Operation("EnableFailedDialog", &GameManager::EnableFailedDialog);
    // The two Enable methods pass these names to After as text, so a renamed operation has to be
    // renamed there too.
    d.Operation("CompleteDialog", &GameManager::CompleteDialog);
    d.Operation("FailedDialog", &GameManager::FailedDialog);
    d.Operation("KillEnemy", &GameManager::KillEnemy);
    d.Operation("PlayerKill", &GameManager::PlayerKill);
    d.Operation("shot", &GameManager::shot);
}

}  // namespace wf
