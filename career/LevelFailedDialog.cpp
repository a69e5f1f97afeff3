/*
 * Gives a lost level its own analytics events; a restart is recorded before the shared ReStart
 * resets the counts and begins to leave.
 */
#include "career/LevelFailedDialog.h"

#include "platform/services/Analytics.h"

namespace wf {

void LevelFailedDialog::Announce(SavedStore&) {
    Analytics::Record(AnalyticsEvent::LevelFailed, "Fail", "Game_Over");
}

void LevelFailedDialog::ReStart() {
    Analytics::Record(AnalyticsEvent::LevelStarted, "Restart", Context());
    CareerDialog::ReStart();
}

void LevelFailedDialog::Describe(ComponentInfoBuilder<LevelFailedDialog>& d) {
    d.Name("LevelFailedDialog");
    DescribeShared(d);
}

}  // namespace wf
