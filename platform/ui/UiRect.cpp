/*
 * Works out how opaque a rectangle is by multiplying its own clamped opacity by that of the
 * rectangles above it, and lists its fields by name for the component info builder.
 */
#include "platform/ui/UiRect.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"

namespace wf {

float UiRect::ClampedOpacity() const {
    // Two rectangles dipped below 0 by an overshooting fade would otherwise multiply back into
    // a visible panel.
    return std::clamp(opacity, 0.0f, 1.0f);
}

float UiRect::EffectiveOpacity() const {
    float result = ClampedOpacity();
    for (SceneObject* o = Owner().Parent(); o; o = o->Parent()) {
        // Ancestors without a UiRect are stepped over and do not end the climb: 0.5 under 0.5
        // under an overshot 1.2 gives 0.5 * 0.5 * 1 = 0.25.
        if (const auto* r = o->Get<UiRect>()) result *= r->ClampedOpacity();
    }
    return result;
}

void UiRect::Describe(ComponentInfoBuilder<UiRect>& d) {
    d.Name("UiRect");
    d.Field("anchorMin", &UiRect::anchorMin);
    d.Field("anchorMax", &UiRect::anchorMax);
    d.Field("pivot", &UiRect::pivot);
    d.Field("anchoredPosition", &UiRect::anchoredPosition);
    d.Field("size", &UiRect::size);
    d.Field("opacity", &UiRect::opacity);
    d.Field("portraitWidth", &UiRect::portraitWidth);
    d.Field("portraitShift", &UiRect::portraitShift);
}

}  // namespace wf
