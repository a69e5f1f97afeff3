/*
 * Feeds one frame of input to the look controls: mouse axes first, then the drag and the virtual
 * axes, then the look sticks, and last the window's cursor. The sticks are gathered by walking the
 * open scene once and kept, so SceneOpened must be called on a scene change before the next Apply.
 */
#include "app/LookInputFeed.h"

#include <algorithm>

#include "platform/input/CursorState.h"
#include "platform/input/InputAxes.h"
#include "platform/input/VirtualAxes.h"
#include "platform/render/Window.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenes/Engine.h"
#include "platform/ui/LookStick.h"
#include "platform/ui/UiPointer.h"

namespace wf {

namespace {

void CollectSticks(SceneObject& object, std::vector<Ref<LookStick>>& into) {
    if (auto* stick = object.Get<LookStick>()) into.emplace_back(stick);
    for (SceneObject* child : object.Children()) CollectSticks(*child, into);
}

}  // namespace

void LookInputFeed::SceneOpened() {
    sticks_.clear();
    sticksSought_ = false;
}

const std::vector<Ref<LookStick>>& LookInputFeed::Sticks(Engine& engine) {
    // The flag, not an empty list, marks the search as done; a scene without sticks is not walked
    // again each frame.
    if (!sticksSought_) {
        sticksSought_ = true;
        for (SceneObject* root : engine.ActiveScene()->Roots()) CollectSticks(*root, sticks_);
    }
    return sticks_;
}

void LookInputFeed::Apply(Engine& engine, const InputState& input, const UiLayout& layout,
                          bool menusUp, Window& window) {
    ServiceTable& services = engine.Services();
    services.Get<InputAxes>().Update(input, engine.Clock().RealFrameTime());
    const Scene& scene = *engine.ActiveScene();
    const std::vector<Ref<LookStick>>& sticks = Sticks(engine);
    const auto taken = [&](Vec2 point) {
        return UiPointer::ButtonAt(scene, layout, point) != nullptr ||
               std::any_of(sticks.begin(), sticks.end(),
                           [&](const Ref<LookStick>& s) { return s && s->Covers(point, layout); });
    };
    services.Get<VirtualAxes>().BeginFrame(input, drag_.Update(input, taken));
    for (const Ref<LookStick>& stick : sticks) {
        if (LookStick* s = stick.Get()) s->Apply(input, layout);
    }
    const CursorState& cursor = services.Get<CursorState>();
    // Only the window is overridden here: CursorState keeps its own values, so a cursor locked in
    // play is locked again on the first frame after the menus close.
    window.SetCursorLocked(cursor.locked && !menusUp);
    window.SetCursorVisible(cursor.visible || menusUp);
}

}  // namespace wf
