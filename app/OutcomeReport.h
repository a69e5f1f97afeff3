#pragma once

#include <vector>

#include <nlohmann/json.hpp>

namespace wf {

class MatchEndDialog;
class Scene;

/// The end dialog now shown in `scene`, or nullptr while the match runs.
MatchEndDialog* ShownEndDialog(const Scene& scene);

/// True once the shown end dialog of `scene` has given its reward (0.85 s after the match ended).
bool EndRewardGiven(const Scene& scene);

/// Every end dialog in `scene`, shown or not: the level holds them from the start, so a runner
/// that polls them every frame looks them up once.
std::vector<MatchEndDialog*> EndDialogsIn(const Scene& scene);

/// The close of a headless match: "outcome" ("Victory", "Loss", "Draw", as the dialog's infoText
/// reads), "rewardText" (as shown, "$60000"), "reward" (cash paid), "cashBefore", "cashAfter"
/// (saved "TotalEarning" now) and "takeDownsTotal" (saved "TakeDown"), read from `scene` and its
/// engine's store. With no dialog shown, outcome, rewardText and reward are null (logged).
nlohmann::json OutcomeReport(const Scene& scene, long long cashBefore);

}  // namespace wf
