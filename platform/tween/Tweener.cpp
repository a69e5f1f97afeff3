#include "platform/tween/Tweener.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/time/GameClock.h"

namespace wf {

int Tweener::Start(TweenSpec spec) {
    SceneObject* target = spec.target.Get();
    if (!target || !spec.property.get || !spec.property.set) return 0;
    Tween t;
    t.id = nextId_++;
    t.from = spec.property.get(*target);
    t.spec = std::move(spec);
    tweens_.push_back(std::move(t));
    return tweens_.back().id;
}

void Tweener::Kill(int id) {
    std::erase_if(tweens_, [id](const Tween& t) { return t.id == id; });
}

void Tweener::KillTarget(const SceneObject& target) {
    std::erase_if(tweens_, [&](const Tween& t) { return t.spec.target.Get() == &target; });
}

bool Tweener::IsRunning(int id) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [id](const Tween& t) { return t.id == id; });
}

bool Tweener::Advance(Tween& t, float dt) {
    SceneObject* target = t.spec.target.Get();
    if (!target) return true;
    t.elapsed += dt;
    const float duration = std::max(t.spec.duration, 0.0f);
    const int legs = std::max(1, t.spec.loops);
    while (true) {
        const bool backwards = t.spec.pingPong && (t.leg % 2 == 1);
        const float progress = duration > 0.0f ? std::min(t.elapsed / duration, 1.0f) : 1.0f;
        const float eased = ApplyEase(t.spec.ease, progress);
        const TweenValue a = backwards ? t.spec.to : t.from;
        const TweenValue b = backwards ? t.from : t.spec.to;
        t.spec.property.set(*target, a + (b - a) * eased);
        if (progress < 1.0f) return false;
        ++t.leg;
        if (t.leg >= legs) return true;
        t.elapsed = duration > 0.0f ? t.elapsed - duration : 0.0f;
    }
}

void Tweener::Tick(const GameClock& clock) {
    // Callbacks may start or kill animations, so work on ids, not on the vector in place.
    std::vector<int> ids;
    ids.reserve(tweens_.size());
    for (const auto& t : tweens_) ids.push_back(t.id);
    for (int id : ids) {
        auto it = std::find_if(tweens_.begin(), tweens_.end(), [id](const Tween& t) { return t.id == id; });
        if (it == tweens_.end()) continue;
        const float dt = it->spec.ignoreTimeScale ? clock.RealFrameTime() : clock.FrameTime();
        const bool alive = static_cast<bool>(it->spec.target);
        if (!Advance(*it, dt)) continue;
        std::function<void()> done = alive ? std::move(it->spec.onComplete) : nullptr;
        tweens_.erase(it);
        if (done) done();
    }
}

TweenProperty Tweener::LocalScale() {
    return {[](SceneObject& o) { return TweenValue(o.placement.localScale, 0.0f); },
            [](SceneObject& o, const TweenValue& v) { o.placement.localScale = Vec3(v); }};
}

TweenProperty Tweener::LocalScaleX() {
    return {[](SceneObject& o) { return TweenValue(o.placement.localScale.x, 0, 0, 0); },
            [](SceneObject& o, const TweenValue& v) { o.placement.localScale.x = v.x; }};
}

TweenProperty Tweener::LocalPosition() {
    return {[](SceneObject& o) { return TweenValue(o.placement.localPosition, 0.0f); },
            [](SceneObject& o, const TweenValue& v) { o.placement.localPosition = Vec3(v); }};
}

int Tweener::ScaleTo(SceneObject& target, const Vec3& to, float seconds) {
    TweenSpec spec;
    spec.target = &target;
    spec.property = LocalScale();
    spec.to = TweenValue(to, 0.0f);
    spec.duration = seconds;
    return Start(std::move(spec));
}

}  // namespace wf
