/*
 * Checks that a slider holds its value between its minimum and maximum, and that its fill is the
 * value's share of that range, whichever of the value or the maximum changes.
 */
#include <gtest/gtest.h>

#include "platform/ui/Slider.h"

namespace wf {
namespace {

TEST(Slider, TheValueStaysInItsRangeAndFillsItsShareOfIt) {
    struct Case {
        float min;
        float max;
        float set;
        float value;
        float fill;
    };
    // The fill counts from the minimum, not from zero: 15 in 10..20 is (15 - 10) / (20 - 10) =
    // 0.5.
    for (const Case c :
         {Case{0, 100, 25, 25, 0.25f}, Case{0, 100, 140, 100, 1.0f}, Case{0, 100, -5, 0, 0.0f},
          Case{10, 20, 15, 15, 0.5f}, Case{10, 20, 0, 10, 0.0f}, Case{5, 5, 7, 5, 0.0f}}) {
        Slider slider;
        slider.minValue = c.min;
        slider.maxValue = c.max;
        slider.SetValue(c.set);
        EXPECT_FLOAT_EQ(slider.value, c.value) << c.min << ".." << c.max << " set " << c.set;
        EXPECT_FLOAT_EQ(slider.Fill(), c.fill) << c.min << ".." << c.max << " set " << c.set;
    }
}

TEST(Slider, ANewMaximumPullsTheValueInAndNeverInvertsTheRange) {
    Slider slider;
    slider.SetMaximum(50);
    slider.SetValue(40);
    slider.SetMaximum(30);
    EXPECT_FLOAT_EQ(slider.value, 30);
    EXPECT_FLOAT_EQ(slider.Fill(), 1.0f);
    // A maximum below the minimum stops at the minimum, leaving a range of zero width.
    slider.SetMaximum(-10);
    EXPECT_FLOAT_EQ(slider.maxValue, slider.minValue);
    EXPECT_FLOAT_EQ(slider.value, slider.minValue);
    EXPECT_FLOAT_EQ(slider.Fill(), 0.0f) << "an empty range fills nothing, and divides by nothing";
}

}  // namespace
}  // namespace wf
