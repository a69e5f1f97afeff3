/*
 * Turns the typed reads and writes of the saved store into calls to the two hooks a concrete store
 * supplies, Find and Store. For an absent key or a value of the other kind, a read gives the
 * caller's default, while an addition starts from 0. Additions go through Add, which a store may
 * override, and Sum, which does the arithmetic without writing.
 */
#include "platform/store/SavedStore.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/core/Log.h"

namespace wf {

namespace {
constexpr long long kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr long long kIntMax = std::numeric_limits<std::int32_t>::max();
// Any delta beyond twice the 32-bit range saturates the same; clamping it first keeps the sum
// inside 64 bits.
constexpr long long kDeltaLimit = 2 * kIntMax + 2;
}  // namespace

int SavedStore::GetInt(const std::string& key, int defaultValue) const {
    const std::optional<SavedValue> value = Find(key);
    if (!value) return defaultValue;
    if (const int* number = std::get_if<int>(&*value)) return *number;
    WarnNotANumber(key, std::get<std::string>(*value));
    return defaultValue;
}

void SavedStore::SetInt(const std::string& key, int value) {
    Store(key, value);
}

SavedSum SavedStore::AddInt(const std::string& key, long long delta) {
    return Add(key, delta);
}

std::string SavedStore::GetText(const std::string& key, const std::string& defaultValue) const {
    const std::optional<SavedValue> value = Find(key);
    // Unlike GetInt, a value of the wrong kind gives the default here without a warning.
    const std::string* text = value ? std::get_if<std::string>(&*value) : nullptr;
    return text ? *text : defaultValue;
}

void SavedStore::SetText(const std::string& key, const std::string& value) {
    Store(key, value);
}

bool SavedStore::Has(const std::string& key) const {
    return Find(key).has_value();
}

SavedSum SavedStore::Add(const std::string& key, long long delta) {
    const SavedSum sum = Sum(key, Find(key), delta);
    Store(key, sum.after);
    return sum;
}

SavedSum SavedStore::Sum(const std::string& key, const std::optional<SavedValue>& now,
                         long long delta) const {
    SavedSum sum;
    if (const int* number = now ? std::get_if<int>(&*now) : nullptr) {
        sum.before = *number;
    } else if (now) {
        WarnNotANumber(key, std::get<std::string>(*now));
    }
    // From -2147483648, a delta of 4294967296 or more gives 2147483648, which the next line holds
    // at 2147483647, so even the lowest start reaches the top.
    const long long total = sum.before + std::clamp(delta, -kDeltaLimit, kDeltaLimit);
    sum.after = static_cast<int>(std::clamp(total, kIntMin, kIntMax));
    return sum;
}

void SavedStore::WarnNotANumber(const std::string& key, const std::string& text) const {
    // Repeats of the same key and text stay silent; a different text under that key warns again.
    if (!warned_.insert(key + "=" + text).second) return;
    Log::Warning("Saved store: key \"" + key + "\" holds \"" + text +
                 "\" where a whole number belongs; the game counts it as 0 and the value stays "
                 "in the save until the game next writes that key.");
}

}  // namespace wf
