#include "menus/UVScroll.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameClock.h"
#include "platform/visual/MeshHolder.h"

namespace wf {

namespace {

/// v wrapped into [0, 1). Worked in double: game time grows without end, and a float product
/// would lose the fraction long before it does.
float Wrap(double v) {
    const auto wrapped = static_cast<float>(v - std::floor(v));
    return wrapped < 1.0f ? wrapped : 0.0f;
}

}  // namespace

void UVScroll::OnFirstRun() {
    const auto* mesh = Owner().Get<MeshHolder>();
    material_ = mesh ? mesh->material : Ref<SharedMaterial>{};
    if (SharedMaterial* m = material_.Get()) {
        m->mainTextureOffset = Vec2{0.0f};
    } else {
        Log::Line("UVScroll: " + Owner().Path() + " draws with no shared material to scroll");
    }
}

void UVScroll::OnFrame() {
    SharedMaterial* m = material_.Get();
    if (!m) return;
    const double t = GetScene().Clock().Time();
    m->mainTextureOffset = {Wrap(t * scrollSpeedX), Wrap(t * scrollSpeedY)};
}

void UVScroll::Describe(ComponentInfoBuilder<UVScroll>& d) {
    d.Name("UVScroll");
    d.Field("scrollSpeedX", &UVScroll::scrollSpeedX);
    d.Field("scrollSpeedY", &UVScroll::scrollSpeedY);
}

}  // namespace wf
