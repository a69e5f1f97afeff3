#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"

namespace wf {

/// A slider read-out: a value between a minimum and a maximum, drawn as a bar filled to the
/// value's share of the range (the enemy damage read-out).
class Slider : public Component {
  public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;  ///< kept within minValue..maxValue by SetValue and SetMaximum
    Color color = Color::White();

    /// Sets the value, clamped to the range.
    void SetValue(float amount);
    /// Sets the top of the range; the value is clamped into the new range. A maximum below the
    /// minimum is taken as the minimum (an empty range).
    void SetMaximum(float amount);
    /// 0..1: the value's share of the range, 0 for an empty range.
    float Fill() const;

    static void Describe(ComponentInfoBuilder<Slider>& d);
};

}  // namespace wf
