#include "app/StuckWatch.h"

#include <cmath>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/vehicles/DrivableCar.h"

namespace wf {

namespace {
void Visit(SceneObject& o, const std::function<void(SceneObject&, const DrivableCar&)>& seen) {
    if (o.IsDestroying() || !o.ActiveInHierarchy()) return;
    if (const auto* car = o.Get<DrivableCar>()) seen(o, *car);
    for (SceneObject* child : o.Children()) Visit(*child, seen);
}
}  // namespace

void StuckWatch::Sample(Scene& scene, double now) {
    for (SceneObject* root : scene.Roots()) {
        Visit(*root, [&](SceneObject& o, const DrivableCar& car) {
            const Handle h = o.GetHandle();
            const std::uint64_t key = (static_cast<std::uint64_t>(h.index) << 32) | h.generation;
            auto [it, fresh] = tracks_.try_emplace(key);
            Track& t = it->second;
            const Vec3 p = o.placement.Position();
            const bool wantsToMove = std::abs(car.Command().throttle) > 0.05f;
            if (fresh || !wantsToMove || glm::distance(p, t.anchor) > 1.5f) {
                t.anchor = p;
                t.since = now;
            }
            t.lastSeen = now;
            longest_ = std::max(longest_, now - t.since);
        });
    }
    std::erase_if(tracks_, [now](const auto& kv) { return kv.second.lastSeen < now; });
}

}  // namespace wf
