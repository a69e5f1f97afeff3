#include "platform/ui/UiRect.h"

#include "platform/scene/SceneObject.h"

namespace wf {

float UiRect::EffectiveOpacity() const {
    float result = opacity;
    for (SceneObject* o = Owner().Parent(); o; o = o->Parent()) {
        if (const auto* r = o->Get<UiRect>()) result *= r->opacity;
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
}

}  // namespace wf
