/*
 * Runs an endless pulse as a chain of tweens in which each finished step starts the opposite one.
 * The two ids record which step is running, and at most one is non-zero, so Pulsing and Cancel can
 * rely on them. Hiding the object breaks the chain but keeps the wish to pulse, and showing it
 * again resumes.
 */
#include "career/BubbleFast.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweener.h"

namespace wf {

namespace {
constexpr float kShrink = 0.98f;
// The exact reciprocal brings the scale back to its start; 1.02 would lose 0.04% per cycle and the
// button would slowly shrink.
constexpr float kGrow = 1.0f / kShrink;
constexpr float kStepSeconds = 0.2f;
}  // namespace

void BubbleFast::OnShown() {
    if (on_) Shrink();
}

void BubbleFast::OnHidden() {
    Cancel();
}

void BubbleFast::SetPulse(bool on) {
    on_ = on;
    if (!on) {
        // Skipped while a step is running, since a second chain would overwrite the first one's id
        // and scale the button twice.
        Cancel();
    } else if (IsShown() && !Pulsing()) {
        Shrink();
    }
}

void BubbleFast::Shrink() {
    // The grow step has just ended or never ran, so its id is cleared before the new one is
    // stored.
    id2 = 0;
    id1 = StepTo(kShrink, &BubbleFast::Grow);
}

void BubbleFast::Grow() {
    id1 = 0;
    id2 = StepTo(kGrow, &BubbleFast::Shrink);
}

int BubbleFast::StepTo(float factor, void (BubbleFast::*next)()) {
    TweenSpec spec;
    spec.target = &Owner();
    spec.property = Tweener::LocalScale();
    // The goal is relative to the scale at this moment, so each step builds on where the last one
    // ended.
    spec.to = TweenValue(Owner().placement.localScale * factor, 0.0f);
    spec.duration = kStepSeconds;
    spec.ease = Ease::InOutSine;
    spec.ignoreTimeScale = true;
    // The callback holds a reference it can test, not a bare `this`, because the component may be
    // gone when the tween ends.
    Ref<BubbleFast> self = this;
    spec.onComplete = [self, next] {
        if (BubbleFast* pulse = self.Get()) (pulse->*next)();
    };
    return GetScene().Tweens().Start(std::move(spec));
}

void BubbleFast::Cancel() {
    Tweener& tweens = GetScene().Tweens();
    if (id1 != 0) tweens.Kill(id1);
    if (id2 != 0) tweens.Kill(id2);
    id1 = 0;
    id2 = 0;
}

void BubbleFast::Describe(ComponentInfoBuilder<BubbleFast>& d) {
    d.Name("BubbleFast");
    d.Field("id1", &BubbleFast::id1);
    d.Field("id2", &BubbleFast::id2);
}

}  // namespace wf
