/*
 * Bounds a saved level index to 0..9, so 12 is played as 9 and -3 as 0, and logs the change; the
 * value in the store stays as it was.
 */
#include "career/CareerLevel.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/store/SavedStore.h"
#include "state/SavedKeys.h"

namespace wf {

int CareerLevel::Clamp(long long saved) {
    return static_cast<int>(std::clamp<long long>(saved, 0, kLast));
}

int CareerLevel::Saved(const SavedStore& store, const std::string& who) {
    const int saved = store.GetInt(keys::kLevel, 0);
    const int level = Clamp(saved);
    if (level != saved)
        Log::Line(who + ": saved \"Level\" " + std::to_string(saved) + " is outside 0.." +
                  std::to_string(kLast) + "; level " + std::to_string(level) + " is played");
    return level;
}

}  // namespace wf
