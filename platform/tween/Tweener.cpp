/*
 * Moves properties of scene objects from their value at the start to a target value, a little on
 * each tick. Starting reads the current value and queues the animation; the tick advances it,
 * writes the eased value and calls the completion callback at the end. Killing only marks an
 * entry, and marked entries are removed at once or, during a tick, when the tick is over. The
 * ready-made animations just fill in a spec and go through the same start.
 */
#include "platform/tween/Tweener.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/time/GameClock.h"

namespace wf {

int Tweener::Start(TweenSpec spec) {
    SceneObject* target = spec.target.Get();
    // 0 tells the caller that nothing was started: the target is gone or the property lacks a
    // getter or setter.
    if (!target || !spec.property.get || !spec.property.set) return 0;
    Tween t;
    t.id = nextId_++;
    t.from = spec.property.get(*target);
    t.spec = std::move(spec);
    tweens_.push_back(std::move(t));
    return tweens_.back().id;
}

// Leaves the property at its current value and does not call onComplete.
void Tweener::Kill(int id) {
    for (auto& t : tweens_) {
        if (t.id == id) t.dead = true;
    }
    Compact();
}

void Tweener::KillTarget(const SceneObject& target) {
    for (auto& t : tweens_) {
        if (t.spec.target.Get() == &target) t.dead = true;
    }
    Compact();
}

bool Tweener::IsRunning(int id) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [id](const Tween& t) { return t.id == id && !t.dead; });
}

std::size_t Tweener::Count() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return !t.dead; }));
}

void Tweener::Compact() {
    // While a tick walks the list, entries are only marked; they go once it is done.
    if (ticking_) return;
    std::erase_if(tweens_, [](const Tween& t) { return t.dead; });
}

// Returns true when the animation is over or its target is gone. One call can cross several legs:
// with a duration of 0.2, 3 loops and a first dt of 0.5, two legs finish and the third stands
// halfway.
bool Tweener::Advance(Tween& t, float dt) {
    SceneObject* target = t.spec.target.Get();
    if (!target) return true;
    t.elapsed += dt;
    const float duration = std::max(t.spec.duration, 0.0f);
    const int legs = std::max(1, t.spec.loops);
    while (true) {
        // Odd legs swap the ends, so a ping-pong of 2 loops finishes where it began.
        const bool backwards = t.spec.pingPong && (t.leg % 2 == 1);
        // A zero duration counts as finished at once, which also avoids dividing by zero.
        const float progress = duration > 0.0f ? std::min(t.elapsed / duration, 1.0f) : 1.0f;
        const float eased = ApplyEase(t.spec.ease, progress);
        const TweenValue a = backwards ? t.spec.to : t.from;
        const TweenValue b = backwards ? t.from : t.spec.to;
        t.spec.property.set(*target, a + (b - a) * eased);
        if (progress < 1.0f) return false;
        ++t.leg;
        if (t.leg >= legs) return true;
        // Time left over goes into the next leg, so loops do not drift with the frame rate.
        t.elapsed = duration > 0.0f ? t.elapsed - duration : 0.0f;
    }
}

void Tweener::Tick(const GameClock& clock) {
    ticking_ = true;
    // Callbacks may start animations (appended, so not walked this tick) or kill some (marked).
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (tweens_[i].dead) continue;
        const float dt =
            tweens_[i].spec.ignoreTimeScale ? clock.RealFrameTime() : clock.FrameTime();
        // Noted beforehand because Advance also returns true for a missing target, and then
        // onComplete must not run.
        const bool alive = static_cast<bool>(tweens_[i].spec.target);
        if (!Advance(tweens_[i], dt)) continue;
        tweens_[i].dead = true;
        // Moved out before the call, since the callback may start an animation and reallocate the
        // list that holds it.
        std::function<void()> done = alive ? std::move(tweens_[i].spec.onComplete) : nullptr;
        if (done) done();
    }
    // Must be cleared first, or Compact would return without removing anything.
    ticking_ = false;
    Compact();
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

int Tweener::PunchScale(SceneObject& target, const Vec3& punch, float seconds,
                        bool ignoreTimeScale) {
    // The animated value is the progress itself; the scale is worked out from it, so the jolt
    // always returns to where it started, whatever the curve does in between.
    const Vec3 start = target.placement.localScale;
    TweenSpec spec;
    spec.target = &target;
    spec.property = {[](SceneObject&) { return TweenValue(0.0f); },
                     [start, punch](SceneObject& o, const TweenValue& v) {
                         // With a scale of 1 and a punch of 0.2, progress 0.125 gives 1 + 0.2 *
                         // 0.875 = 1.175.
                         o.placement.localScale = start + punch * PunchCurve(v.x);
                     }};
    spec.to = TweenValue(1.0f, 0, 0, 0);
    spec.duration = seconds;
    // Linear, because PunchCurve does the shaping and expects plain progress.
    spec.ease = Ease::Linear;
    spec.ignoreTimeScale = ignoreTimeScale;
    return Start(std::move(spec));
}

}  // namespace wf
