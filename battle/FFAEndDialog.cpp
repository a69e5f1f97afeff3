/*
 * Judges a Free For All match by the player's score alone. The base dialog asks for the manager,
 * has the score shown, then calls Decide() and pays what the verdict says.
 */
#include "battle/FFAEndDialog.h"

#include "battle/FFAManager.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"

namespace wf {

namespace {
constexpr int kPointsForTheToss = 10;  // two take-downs
}  // namespace

TeamMatchManager* FFAEndDialog::Manager() const {
    return FFAManager::Instance.Get();
}

void FFAEndDialog::ShowScores(const TeamMatchManager& manager) {
    ShowScore(teamAScoreText, "teamAScoreText", manager.myTeamScore);
}

MatchEndDialog::Verdict FFAEndDialog::Decide(const TeamMatchManager& manager) const {
    const int score = manager.myTeamScore;
    if (score < kPointsForTheToss) return {Outcome::Loss, kLossPay};
    // Drawn anew on each call, so two calls with the same score can give different verdicts.
    if (GetScene().Services().Get<Random>().Range(0, 2) == 0)
        return {Outcome::Victory, VictoryAmount(manager, score)};
    return {Outcome::Loss, kCoinLossPay};
}

void FFAEndDialog::Describe(ComponentInfoBuilder<FFAEndDialog>& d) {
    d.Name("FFAEndDialog");
    DescribeShared(d);
}

}  // namespace wf
