/*
 * Finds the end dialogs by a depth-first walk over the scene's objects and turns the shown one,
 * together with the saved totals, into JSON. The lookups share that walk and repeat it on each
 * call, keeping nothing in between.
 */
#include "app/OutcomeReport.h"

#include "battle/MatchEndDialog.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SavedStore.h"
#include "state/SavedKeys.h"

namespace wf {

namespace {

void CollectDialogs(const SceneObject& o, std::vector<MatchEndDialog*>& found) {
    for (const auto& c : o.Components()) {
        // Looks at each component instead of asking the object for one, so an object holding two
        // dialogs yields both.
        if (auto* dialog = dynamic_cast<MatchEndDialog*>(c.get())) found.push_back(dialog);
    }
    for (const SceneObject* child : o.Children()) CollectDialogs(*child, found);
}

nlohmann::json TextOf(const Ref<TextWidget>& widget) {
    return widget ? nlohmann::json(widget->text) : nlohmann::json(nullptr);
}

nlohmann::json TextOf(const Ref<SceneObject>& holder) {
    // A holder that is gone and a holder without a TextWidget both end as JSON null.
    const TextWidget* widget = holder ? holder->Get<TextWidget>() : nullptr;
    return widget ? nlohmann::json(widget->text) : nlohmann::json(nullptr);
}

}  // namespace

std::vector<MatchEndDialog*> EndDialogsIn(const Scene& scene) {
    std::vector<MatchEndDialog*> found;
    for (const SceneObject* root : scene.Roots()) CollectDialogs(*root, found);
    return found;
}

MatchEndDialog* ShownEndDialog(const Scene& scene) {
    // If several dialogs are shown, the first in tree order wins: a parent before its children,
    // roots in scene order.
    for (MatchEndDialog* dialog : EndDialogsIn(scene)) {
        if (dialog->IsShown()) return dialog;
    }
    return nullptr;
}

bool EndRewardGiven(const Scene& scene) {
    const MatchEndDialog* dialog = ShownEndDialog(scene);
    return dialog && dialog->RewardGiven();
}

nlohmann::json OutcomeReport(const Scene& scene, long long cashBefore) {
    const SavedStore& store = scene.Services().Get<SavedStore>();
    // The dialog's keys start as null so that the early return below still hands back all six
    // keys. A total that was never saved reads as 0.
    nlohmann::json report = {{"outcome", nullptr},
                             {"rewardText", nullptr},
                             {"reward", nullptr},
                             {"cashBefore", cashBefore},
                             {"cashAfter", store.GetInt(keys::kTotalEarning, 0)},
                             {"takeDownsTotal", store.GetInt(keys::kTakeDown, 0)}};
    const MatchEndDialog* dialog = ShownEndDialog(scene);
    if (!dialog) {
        Log::Line("Outcome report: no end dialog is shown; the match did not end");
        return report;
    }
    report["outcome"] = TextOf(dialog->infoText);
    report["rewardText"] = TextOf(dialog->rewardText);
    report["reward"] = dialog->PaidReward();
    return report;
}

}  // namespace wf
