#include "state/Cash.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/store/SavedStore.h"
#include "state/SavedKeys.h"

namespace wf {

namespace {
// Any amount beyond twice the 32-bit range saturates the same; clamping first keeps the sum
// below inside 64 bits.
constexpr long long kAmountLimit = 2LL * std::numeric_limits<std::int32_t>::max() + 2;
}  // namespace

int AddToSaved(SavedStore& store, const std::string& key, long long amount) {
    const long long current = store.GetInt(key, 0);
    const long long sum = current + std::clamp(amount, -kAmountLimit, kAmountLimit);
    const int total = static_cast<int>(std::clamp<long long>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    store.SetInt(key, total);
    return total;
}

int AddCash(SavedStore& store, long long amount) {
    return AddToSaved(store, keys::kTotalEarning, amount);
}

long long SaturatingProduct(long long a, long long b) {
    long long product = 0;
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    return (a < 0) != (b < 0) ? std::numeric_limits<long long>::min()
                              : std::numeric_limits<long long>::max();
}

}  // namespace wf
