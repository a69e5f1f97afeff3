/*
 * Builds the read and write function pairs through which the tweener animates interface widgets.
 * Colours and positions go through WidgetProperty, which handles one widget on the animated object
 * itself. Opacity goes through PanelRects instead, so that a panel without a rectangle of its own
 * still fades. FadeTo packs the opacity property into a spec and starts it on the scene's tweener.
 */
#include "platform/ui/UiTweens.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/FillImage.h"
#include "platform/ui/TextWidget.h"
#include "platform/ui/UiRect.h"

namespace wf {

namespace {

TweenValue FromColor(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}
Color ToColor(const TweenValue& v) {
    return {v.x, v.y, v.z, v.w};
}

/// A property of widget W, read and written through the two given functions.
template <typename W, typename Read, typename Write>
TweenProperty WidgetProperty(Read read, Write write) {
    return {[read](SceneObject& o) {
                // The widget is looked up at each read and write, not captured, so a property
                // holds no pointer to it and one value can serve many objects.
                const W* w = o.Get<W>();
                return w ? read(*w) : TweenValue(0.0f);
            },
            [write](SceneObject& o, const TweenValue& v) {
                if (W* w = o.Get<W>()) write(*w, v);
            }};
}

/// The rectangles whose opacity is the panel's: its own, or else the first one down each
/// branch, hidden branches included so that they show at the panel's opacity when shown.
template <typename Visit>
void PanelRects(SceneObject& panel, const Visit& visit) {
    if (UiRect* rect = panel.Get<UiRect>()) {
        visit(*rect);
        // Stops at the first rectangle on a branch: its opacity already multiplies into those
        // below, so setting 0.5 on both would show the lower one at 0.25.
        return;
    }
    for (SceneObject* child : panel.Children()) PanelRects(*child, visit);
}

float PanelOpacity(SceneObject& panel) {
    const UiRect* first = nullptr;
    PanelRects(panel, [&first](const UiRect& r) {
        // The visit cannot be cut short, so later rectangles are passed over here; the first one
        // speaks for the panel even when the others differ.
        if (!first) first = &r;
    });
    return first ? first->opacity : 0.0f;
}

}  // namespace

TweenProperty UiTweens::Opacity() {
    return {[](SceneObject& o) { return TweenValue(PanelOpacity(o), 0, 0, 0); },
            [](SceneObject& o, const TweenValue& v) { SetOpacity(o, v.x); }};
}

void UiTweens::SetOpacity(SceneObject& panel, float opacity) {
    PanelRects(panel, [opacity](UiRect& r) { r.opacity = opacity; });
}

TweenProperty UiTweens::AnchoredPosition() {
    return WidgetProperty<UiRect>(
        [](const UiRect& r) {
            return TweenValue(r.anchoredPosition.x, r.anchoredPosition.y, 0, 0);
        },
        [](UiRect& r, const TweenValue& v) {
            r.anchoredPosition = {v.x, v.y};
        });
}

TweenProperty UiTweens::TextColor() {
    return WidgetProperty<TextWidget>(
        [](const TextWidget& t) { return FromColor(t.color); },
        [](TextWidget& t, const TweenValue& v) { t.color = ToColor(v); });
}

TweenProperty UiTweens::FillColor() {
    return WidgetProperty<FillImage>(
        [](const FillImage& f) { return FromColor(f.color); },
        [](FillImage& f, const TweenValue& v) { f.color = ToColor(v); });
}

int UiTweens::FadeTo(UiRect& rect, float to, float seconds) {
    TweenSpec spec;
    // The target is the rectangle's owner, where PanelRects finds this same rectangle first, so
    // the fade touches no other.
    spec.target = &rect.Owner();
    spec.property = Opacity();
    spec.to = TweenValue(to, 0, 0, 0);
    spec.duration = seconds;
    return rect.GetScene().Tweens().Start(std::move(spec));
}

}  // namespace wf
