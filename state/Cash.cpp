/*
 * Sends saved sums through the store's one-step add and multiplies rewards without overflow.
 */
#include "state/Cash.h"

#include <limits>

#include "platform/store/SavedStore.h"
#include "state/SavedKeys.h"

namespace wf {

int AddToSaved(SavedStore& store, const std::string& key, long long amount) {
    return store.AddInt(key, amount).after;
}

SavedSum AddCash(SavedStore& store, long long amount) {
    return store.AddInt(keys::kTotalEarning, amount);
}

long long SaturatingProduct(long long a, long long b) {
    long long product = 0;
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    // An overflowing product has two non-zero factors, so their signs pick the end: 4 x -2^62
    // gives the minimum.
    return (a < 0) != (b < 0) ? std::numeric_limits<long long>::min()
                              : std::numeric_limits<long long>::max();
}

}  // namespace wf
