/*
 * Runs a match of the player against a field of opponents. Showing the manager puts up the title
 * and status, then spawns the opponents at the enemy team's spawn points; from then on
 * UpdateScoreBoard() collects points until the game is over.
 */
#include "battle/FFAManager.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "state/CustomGameManager.h"

namespace wf {

Ref<FFAManager> FFAManager::Instance;

void FFAManager::OnCreated() {
    if (!Instance) Instance = this;
}

void FFAManager::OnShown() {
    ShowTitle();
    if (matchStatus) matchStatus->SetActive(true);
    SpawnOpponents();
}

int FFAManager::EnemyTemplateIndex() {
    return GetScene().Services().Get<Random>().Range(0, static_cast<int>(cars.size()));
}

void FFAManager::SpawnOpponents() {
    const int wanted = CustomGameManager::Instance().totalPlayers;
    if (wanted <= 0) return;
    const int n = FitToSpawnPoints(wanted, enemyTeamSpawnPosition.size());
    // The model is drawn inside the loop, so the same one can turn up several times.
    for (int i = 0; i < n; ++i) {
        SpawnCar(EnemyTemplateIndex(), enemyTeamSpawnPosition[static_cast<std::size_t>(i)],
                 tags::kEnemyCars, enemyTeamObj);
    }
}

void FFAManager::UpdateScoreBoard(bool isEnemyScore, int score) {
    // Points that arrive after the end are dropped, so a late kill can't change the final score.
    if (isGameOver) return;
    if (isEnemyScore) {
        // Counted but not displayed: the text below shows the player's score in either case.
        enemyTeamScore += score;
    } else {
        Log::Line("DDOO");
        myTeamScore += score;
    }
    TextWidget* myText = myTeamScoreText.Get();
    if (!myText) return;
    // Set back before the pop, so quick successive scores start from the same scale.
    myText->Owner().placement.localScale = {-1.0f, 1.0f, 0.0f};
    myText->text = std::to_string(myTeamScore);
    Pop(*myText, {1.7f, 1.7f, 0.0f});
}

const char* FFAManager::ModeText() const {
    return modes::kFreeForAll;
}
const char* FFAManager::Title() const {
    return "Free For All";
}

void FFAManager::Describe(ComponentInfoBuilder<FFAManager>& d) {
    d.Name("FFAManager");
    DescribeShared(d);
}

}  // namespace wf
