/*
 * Runs the cars and scores of a team battle. Begin shows the title, chooses the enemy model, cuts
 * both teams to their spawn points and spawns them. During the match SpawnNewCar replaces losses
 * and UpdateScoreBoard keeps the totals, both gated by isGameOver, which EnableEndDialog sets and
 * OnHidden clears. Derived modes supply the texts and may override the opening steps, the enemy
 * template, the scoring and the player's return.
 */
#include "battle/TeamMatchManager.h"

#include <algorithm>

#include "combat/CarSpawner.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "state/CustomGameManager.h"

namespace wf {

// Order matters: the enemy model must be drawn before the enemy cars are cloned, and FitTeams must
// run before either spawn loop because those index the spawn lists without checking.
void TeamMatchManager::Begin() {
    ShowTitle();
    if (matchStatus) matchStatus->SetActive(true);
    GetUniqueRandomNumber();
    const Lineup lineup = FitTeams(CustomGameManager::Instance().totalPlayers);
    SpawnEnemyCars(lineup.enemies);
    SpawnMyTeamCars(lineup.mates);
}

void TeamMatchManager::ShowTitle() {
    // Recorded in the match setup even when there is no title widget to show it.
    CustomGameManager::Instance().battleMode = ModeText();
    if (TextWidget* title = matchModeInfoText.Get()) {
        title->text = Title();
        title->Owner().SetActive(true);
    }
}

void TeamMatchManager::GetUniqueRandomNumber() {
    const int count = static_cast<int>(cars.size());
    const int playerModel = CustomGameManager::Instance().playerCarIndex;
    // With fewer than two models there is nothing to tell apart: take what there is.
    if (count < 2) {
        Log::Line(Owner().Path() + ": cars holds " + std::to_string(count) +
                  " template(s); the enemy team cannot differ from the player's model");
        // With an empty list index 0 has no template either, so each enemy spawn ends in
        // SpawnCarAt with a log line and no car.
        EnemyRandNumber = 0;
        return;
    }
    // Draws again until the model differs from the player's. The check above guarantees at least
    // two indices, so one that differs exists.
    do {
        EnemyRandNumber = GetScene().Services().Get<Random>().Range(0, count);
    } while (EnemyRandNumber == playerModel);
}

// Asked for replacements only; the opening team reads EnemyRandNumber directly. An override
// therefore changes the cars that come later, not the first ones.
int TeamMatchManager::EnemyTemplateIndex() {
    return EnemyRandNumber;
}

void TeamMatchManager::SpawnCar(int model, const Ref<SceneObject>& spawnPoint, const char* tag,
                                const Ref<SceneObject>& team) {
    const SceneObject* point = spawnPoint.Get();
    if (!point) {
        Log::Line(Owner().Path() + ": a spawn point is missing; car not spawned");
        return;
    }
    SpawnCarAt(model, {point->placement.Position(), point->placement.Rotation()}, tag, team);
}

// Shared end of both ways to spawn: the opening teams come through SpawnCar, replacements directly
// with a pose from SpawnSpot. The tag matters beyond this class, as SpawnSpot finds the cars
// standing on spawn points by it.
void TeamMatchManager::SpawnCarAt(int model, const SpawnSpot::Pose& pose, const char* tag,
                                  const Ref<SceneObject>& team) {
    const SceneObject* prototype = TemplateOf(model);
    if (!prototype) {
        Log::Line(Owner().Path() + ": no car template at index " + std::to_string(model) +
                  "; car not spawned");
        return;
    }
    SceneObject& car = GetScene().Clone(*prototype, pose.position, pose.rotation);
    car.tag = tag;
    if (SceneObject* parent = team.Get()) car.SetParent(parent, true);
}

const SceneObject* TeamMatchManager::TemplateOf(int model) const {
    // The range is tested while the index is still signed; a negative one cast first would become
    // a huge size.
    if (model < 0 || model >= static_cast<int>(cars.size())) return nullptr;
    return cars[static_cast<std::size_t>(model)].Get();
}

void TeamMatchManager::WarnCapped(int wanted, int capped) const {
    Log::Warning(Owner().Path() + ": " + std::to_string(wanted) +
                 " cars asked for; cars capped at " + std::to_string(capped) + " (spawn points)");
}

// Asking for 5 with 3 points warns and gives 3.
int TeamMatchManager::FitToSpawnPoints(int wanted, std::size_t points) const {
    if (wanted <= static_cast<int>(points)) return wanted;
    WarnCapped(wanted, static_cast<int>(points));
    return static_cast<int>(points);
}

// The player fills one place on the home side, hence the - 1: 8 wanted gives 4 enemies and 3
// mates. An odd count rounds down, so 5 gives 2 enemies and 1 mate. Below 4 there are no mates,
// and below 2 no enemies.
TeamMatchManager::Lineup TeamMatchManager::FitTeams(int wanted) const {
    const int enemies = wanted >= 2 ? wanted / 2 : 0;
    const int mates = wanted >= 4 ? wanted / 2 - 1 : 0;
    Lineup lineup;
    lineup.enemies = std::min(enemies, static_cast<int>(enemyTeamSpawnPosition.size()));
    lineup.mates = std::min(mates, static_cast<int>(myTeamSpawnPosition.size()));
    if (lineup.enemies < enemies || lineup.mates < mates) {
        // The + 1 counts the player. With 8 wanted but only 2 enemy points, the warning reports 2
        // + 3 + 1 = 6 cars.
        WarnCapped(wanted, lineup.enemies + lineup.mates + 1);
    }
    return lineup;
}

void TeamMatchManager::SpawnEnemyCars(int count) {
    for (int i = 0; i < count; ++i) {
        SpawnCar(EnemyRandNumber, enemyTeamSpawnPosition[static_cast<std::size_t>(i)],
                 tags::kEnemyCars, enemyTeamObj);
    }
}

// `count` must not exceed the team's spawn points, which FitTeams ensures for Begin. Mates drive
// the same model as the player.
void TeamMatchManager::SpawnMyTeamCars(int count) {
    const int model = CustomGameManager::Instance().playerCarIndex;
    for (int j = 0; j < count; ++j) {
        SpawnCar(model, myTeamSpawnPosition[static_cast<std::size_t>(j)], tags::kMyCars, myTeamObj);
    }
}

void TeamMatchManager::SpawnNewCar(bool isEnemy, bool isPlayerCar) {
    if (isGameOver) return;
    if (isPlayerCar) {
        // The player's car is not cloned here: the delayed call goes through the car spawner. The
        // name is the one DescribeShared registers as an operation, so the two must stay the same.
        After(kRespawnSeconds, "SpawnPlayerAgain");
        return;
    }
    const auto& points = isEnemy ? enemyTeamSpawnPosition : myTeamSpawnPosition;
    const int model = isEnemy ? EnemyTemplateIndex() : CustomGameManager::Instance().playerCarIndex;
    // The template is passed only for its size; a missing one still yields a pose, and SpawnCarAt
    // then logs it and spawns nothing.
    const auto pose = SpawnSpot::Choose(GetScene(), TemplateOf(model), points, Owner().Path());
    if (!pose) {
        Log::Line(Owner().Path() + ": no spawn point for a replacement car");
        return;
    }
    SpawnCarAt(model, *pose, isEnemy ? tags::kEnemyCars : tags::kMyCars,
               isEnemy ? enemyTeamObj : myTeamObj);
}

void TeamMatchManager::SpawnPlayerAgain() {
    if (CarSpawner* spawner = carSpawner.Get()) {
        spawner->SpawnPlayerCar();
    } else {
        Log::Line(Owner().Path() + ": no car spawner to bring the player back");
    }
}

void TeamMatchManager::Pop(TextWidget& text, const Vec3& target) {
    SceneObject& o = text.Owner();
    Tweener& tweens = GetScene().Tweens();
    // A new point restarts the pop instead of fighting the previous one.
    tweens.KillTarget(o);
    // Two loops with ping-pong carry the scale to the target and back again, so the text ends at
    // the size it began with.
    TweenSpec spec;
    spec.target = &o;
    spec.property = Tweener::LocalScale();
    spec.to = TweenValue(target, 0.0f);
    spec.duration = 0.35f;
    spec.loops = 2;
    spec.pingPong = true;
    tweens.Start(std::move(spec));
}

void TeamMatchManager::UpdateScoreBoard(bool isEnemyScore, int score) {
    if (isGameOver) return;
    TextWidget* enemyText = enemyTeamScoreText.Get();
    TextWidget* myText = myTeamScoreText.Get();
    // Both texts return to their resting scale first. Pop sets only the scale to reach, so without
    // this a pop interrupted by the next point would start from a half-grown size.
    if (enemyText) enemyText->Owner().placement.localScale = {-1.0f, 1.0f, 0.0f};
    if (myText) myText->Owner().placement.localScale = {1.0f, 1.0f, 0.0f};
    if (isEnemyScore) {
        enemyTeamScore += score;
        if (enemyText) Pop(*enemyText, {1.7f, 1.7f, 0.0f});
    } else {
        myTeamScore += score;
        if (myText) Pop(*myText, {-1.7f, 1.7f, 0.0f});
    }
    // The leading side turns green and the other red; a tie leaves both white. At 3 to 5 the
    // player's score is red and the enemy's green. Both are recoloured on each call, since one
    // side's points can change the other's standing.
    Color mine = Color::White();
    Color theirs = Color::White();
    if (myTeamScore < enemyTeamScore) {
        theirs = Color::Green();
        mine = Color::Red();
    } else if (enemyTeamScore < myTeamScore) {
        theirs = Color::Red();
        mine = Color::Green();
    }
    if (enemyText) {
        enemyText->color = theirs;
        enemyText->text = std::to_string(enemyTeamScore);
    }
    if (myText) {
        myText->color = mine;
        myText->text = std::to_string(myTeamScore);
    }
}

void TeamMatchManager::EnableEndDialog() {
    // Set whether or not a dialog exists, so scoring and replacing stop either way.
    isGameOver = true;
    if (SceneObject* dialog = endDialog.Get()) dialog->SetActive(true);
}

void TeamMatchManager::PlayMedicAudio() {
    if (SoundSource* source = audioSource.Get()) source->PlayOneShot(medicPick);
}

// Clears the end flag so that the manager can score and replace cars again when it is next shown.
void TeamMatchManager::OnHidden() {
    isGameOver = false;
    if (SceneObject* status = matchStatus.Get()) status->SetActive(false);
}

}  // namespace wf
