#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/ui/NumberFormat.h"

namespace wf::test {
namespace {

struct ClockCase {
    float minutes;
    float seconds;
    const char* shown;
};

class ClockFormatTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockFormatTest, RoundsEachValueAndPadsTheSecondToTwoDigits) {
    const ClockCase c = GetParam();
    EXPECT_EQ(FormatMinutesSeconds(c.minutes, c.seconds), c.shown) << c.minutes << " " << c.seconds;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClockFormatTest,
    ::testing::Values(
        ClockCase{1, 40, "1:40"}, ClockCase{1, 5.2f, "1:05"}, ClockCase{0, 59, "0:59"},
        ClockCase{0, 0.3f, "0:00"}, ClockCase{0, 0, "0:00"},
        // halves go away from zero, on both values
        ClockCase{0, 4.5f, "0:05"}, ClockCase{0, 0.5f, "0:01"}, ClockCase{2.5f, 0, "3:00"},
        ClockCase{0, 58.6f, "0:59"}, ClockCase{0, 9.49f, "0:09"},
        // no leading zeros on the first value, no cap on either width
        ClockCase{12, 7, "12:07"}, ClockCase{100, 123, "100:123"},
        // a value rounding to zero from below is plain 0; true negatives keep their sign
        ClockCase{-0.3f, -0.2f, "0:00"}, ClockCase{-1, -5, "-1:-05"},
        ClockCase{std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                  "0:00"}));

TEST(MoneyFormatTest, IsADollarSignAndThePlainDecimal) {
    EXPECT_EQ(FormatMoney(0), "$0");
    EXPECT_EQ(FormatMoney(500), "$500");
    EXPECT_EQ(FormatMoney(60000), "$60000");
    EXPECT_EQ(FormatMoney(2147483647), "$2147483647");
    EXPECT_EQ(FormatMoney(-20), "$-20");
}

}  // namespace
}  // namespace wf::test
