#include "career/LevelCompleteDialog.h"

#include "career/CareerLevel.h"

#include "platform/services/Analytics.h"
#include "platform/store/SavedStore.h"
#include "state/Cash.h"
#include "state/CustomGameManager.h"
#include "state/SavedKeys.h"

namespace wf {

void LevelCompleteDialog::UnlockNextLevel(SavedStore& store) {
    // The level compared is the one that was built: a damaged saved "Level" past the tenth can
    // then never raise "UnlockedLevel" past the ten levels there are.
    if (store.GetInt(keys::kUnlockedLevel, 0) == CareerLevel::Saved(store, "the unlock rule"))
        AddToSaved(store, keys::kUnlockedLevel, 1);
}

void LevelCompleteDialog::Announce(SavedStore& store) {
    Analytics::Record(AnalyticsEvent::LevelCompleted, "Success", Context());
    UnlockNextLevel(store);
}

long long LevelCompleteDialog::Bonus() const {
    return CustomGameManager::Instance().missionReward;
}

void LevelCompleteDialog::Next() {
    Analytics::Record(AnalyticsEvent::LevelStarted, "Next", Context());
    SetTimeScale(1.0f);
    Load("LevelSelection");
}

void LevelCompleteDialog::Describe(ComponentInfoBuilder<LevelCompleteDialog>& d) {
    d.Name("LevelCompleteDialog");
    DescribeShared(d);
}

}  // namespace wf
