#include "app/OutcomeReport.h"

#include "battle/MatchEndDialog.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenes/Engine.h"
#include "platform/store/SavedStore.h"
#include "state/SavedKeys.h"

namespace wf {

namespace {

MatchEndDialog* ShownIn(const SceneObject& o) {
    for (const auto& c : o.Components()) {
        auto* dialog = dynamic_cast<MatchEndDialog*>(c.get());
        if (dialog && dialog->IsShown()) return dialog;
    }
    for (const SceneObject* child : o.Children()) {
        if (MatchEndDialog* found = ShownIn(*child)) return found;
    }
    return nullptr;
}

MatchEndDialog* ShownInEngine() {
    Engine* engine = Engine::Current();
    Scene* scene = engine ? engine->ActiveScene() : nullptr;
    return scene ? ShownEndDialog(*scene) : nullptr;
}

nlohmann::json TextOf(const Ref<TextWidget>& widget) {
    return widget ? nlohmann::json(widget->text) : nlohmann::json(nullptr);
}

nlohmann::json TextOf(const Ref<SceneObject>& holder) {
    const TextWidget* widget = holder ? holder->Get<TextWidget>() : nullptr;
    return widget ? nlohmann::json(widget->text) : nlohmann::json(nullptr);
}

}  // namespace

MatchEndDialog* ShownEndDialog(const Scene& scene) {
    for (const SceneObject* root : scene.Roots()) {
        if (MatchEndDialog* found = ShownIn(*root)) return found;
    }
    return nullptr;
}

bool EndRewardGiven() {
    const MatchEndDialog* dialog = ShownInEngine();
    return dialog && dialog->RewardGiven();
}

nlohmann::json OutcomeReport(long long cashBefore) {
    const SavedStore& store = SavedStore::Current();
    nlohmann::json report = {{"outcome", nullptr},
                             {"rewardText", nullptr},
                             {"reward", nullptr},
                             {"cashBefore", cashBefore},
                             {"cashAfter", store.GetInt(keys::kTotalEarning, 0)},
                             {"takeDownsTotal", store.GetInt(keys::kTakeDown, 0)}};
    const MatchEndDialog* dialog = ShownInEngine();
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
