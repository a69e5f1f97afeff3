#pragma once

#include <string>

#include "platform/store/SavedStore.h"

namespace wf {

/// Adds to a saved counter in one step on the value as stored now (another game on the same save
/// keeps its share), kept inside the 32-bit range the store holds (a count at 2147483647 stays
/// there instead of wrapping). Returns the new value.
int AddToSaved(SavedStore& store, const std::string& key, long long amount);

/// The one writer of the saved cash "TotalEarning": adds `amount` (negative to spend) to it in
/// 64 bits and keeps the result inside the 32-bit range the store holds, so cash never wraps
/// (a sum past 2147483647 stays there), in one step on the cash as stored now. Returns the cash
/// just before and just after, so the caller knows what was really paid.
SavedSum AddCash(SavedStore& store, long long amount);

/// a x b, held at the ends of the 64-bit range instead of overflowing (reward products whose
/// factors come from scene data and scores).
long long SaturatingProduct(long long a, long long b);

}  // namespace wf
