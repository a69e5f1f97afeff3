/*
 * Keeps a value inside an adjustable range and converts it to a filled share.
 */
#include "platform/ui/Slider.h"

#include <algorithm>

namespace wf {

void Slider::SetValue(float amount) {
    // std::clamp needs its low bound no higher than its high one, so a maximum below the minimum
    // is raised here.
    value = std::clamp(amount, minValue, std::max(minValue, maxValue));
}

void Slider::SetMaximum(float amount) {
    maxValue = std::max(amount, minValue);
    // Reapplies the old value to the new range: 80 becomes 50 when the maximum drops to 50.
    SetValue(value);
}

float Slider::Fill() const {
    const float range = maxValue - minValue;
    if (!(range > 0.0f)) return 0.0f;
    return std::clamp((value - minValue) / range, 0.0f, 1.0f);
}

void Slider::Describe(ComponentInfoBuilder<Slider>& d) {
    d.Name("Slider");
    d.Field("minValue", &Slider::minValue);
    d.Field("maxValue", &Slider::maxValue);
    d.Field("value", &Slider::value);
    d.Field("color", &Slider::color);
}

}  // namespace wf
