/*
 * Turns a held pointer into axis input once per frame, with StickGrip tracking who holds the
 * stick. Apply settles visibility first, then the push, then the opacity and axes that depend on
 * it.
 */
#include "platform/ui/LookStick.h"

#include "platform/input/VirtualAxes.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/ScreenSettings.h"
#include "platform/ui/UiRect.h"

namespace wf {

namespace {
constexpr float kIdleOpacity = 0.55f;
}

void LookStick::Apply(const InputState& input, const UiLayout& layout) {
    UiRect* rect = base.Get();
    if (!rect) return;
    SceneObject& shown = rect->Owner();
    const bool wanted = GetScene().Services().Get<ScreenSettings>().mobileControls;
    if (shown.ActiveSelf() != wanted) shown.SetActive(wanted);
    if (!wanted || !rect->IsShown()) {
        // A hidden stick drops its hold, so a finger still down when it returns must press again
        // to take it.
        grip_.Release();
        return;
    }
    const Vec2 push = grip_.Push(StickGrip::Pointers(input), *rect, knob.Get(), layout);
    // Held() is read after Push, which takes or drops the hold, so the opacity matches this
    // frame's state.
    rect->opacity = grip_.Held() ? 1.0f : kIdleOpacity;
    auto& axes = GetScene().Services().Get<VirtualAxes>();
    axes.Add(axisX, push.x);
    axes.Add(axisY, push.y);
}

bool LookStick::Covers(Vec2 point, const UiLayout& layout) const {
    const UiRect* rect = base.Get();
    return rect && rect->IsShown() && layout.BoxOf(*rect).Contains(point);
}

std::string LookStick::CheckBase() const {
    return base ? "" : "base is not set: the look stick has nothing to be pushed by";
}

void LookStick::Describe(ComponentInfoBuilder<LookStick>& d) {
    d.Name("LookStick");
    d.Field("base", &LookStick::base);
    d.Field("knob", &LookStick::knob);
    d.Field("axisX", &LookStick::axisX);
    d.Field("axisY", &LookStick::axisY);
    d.Validate(&LookStick::CheckBase);
}

}  // namespace wf
