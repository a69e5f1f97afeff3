/*
 * Checks that adding to the saved cash total clamps the sum to the int range, and that the 64-bit
 * product helper clamps likewise. Each table row runs against its own new store, so no total
 * carries over between cases.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/store/MemoryStore.h"
#include "state/Cash.h"

namespace wf::test {
namespace {

struct CashCase {
    bool saved;  ///< false: "TotalEarning" absent
    int before;
    long long amount;
    int after;
};

class AddCashTest : public ::testing::TestWithParam<CashCase> {};

TEST_P(AddCashTest, AddsIn64BitsAndStaysInsideThe32BitRange) {
    const CashCase c = GetParam();
    MemoryStore store;
    if (c.saved) store.SetInt("TotalEarning", c.before);
    EXPECT_EQ(AddCash(store, c.amount).after, c.after);
    // No row expects -1, so this fallback exposes a total that was never written.
    EXPECT_EQ(store.GetInt("TotalEarning", -1), c.after) << "the new total is saved";
}

// The last row needs the sum clamped, not the amount: INT_MIN + 2 * INT_MAX is INT_MAX - 1,
// whereas clamping the amount first would give -1.
INSTANTIATE_TEST_SUITE_P(Table, AddCashTest,
                         ::testing::Values(CashCase{false, 0, 500, 500},
                                           CashCase{true, 2500, 1000, 3500},
                                           CashCase{true, 2500, -500, 2000},
                                           CashCase{true, 7, 0, 7},
                                           CashCase{true, INT_MAX - 100, 60000, INT_MAX},
                                           CashCase{true, INT_MAX, 1, INT_MAX},
                                           CashCase{false, 0, 4000000000LL, INT_MAX},
                                           CashCase{true, INT_MIN + 1, -5, INT_MIN},
                                           CashCase{true, 10, LLONG_MAX, INT_MAX},
                                           CashCase{true, 10, LLONG_MIN, INT_MIN},
                                           CashCase{true, INT_MIN, 2LL * INT_MAX, INT_MAX - 1}));

TEST(SaturatingProductTest, HoldsAtTheEndsOfThe64BitRange) {
    EXPECT_EQ(SaturatingProduct(500, 6), 3000);
    EXPECT_EQ(SaturatingProduct(-500, 6), -3000);
    // The inner product still fits in 64 bits; the third factor overflows it.
    EXPECT_EQ(SaturatingProduct(SaturatingProduct(INT_MAX, INT_MAX), INT_MAX), LLONG_MAX);
    EXPECT_EQ(SaturatingProduct(SaturatingProduct(INT_MIN, INT_MAX), INT_MAX), LLONG_MIN);
    // The true result is one more than LLONG_MAX.
    EXPECT_EQ(SaturatingProduct(LLONG_MIN, -1), LLONG_MAX);
    EXPECT_EQ(SaturatingProduct(LLONG_MAX, 0), 0);
}

}  // namespace
}  // namespace wf::test
