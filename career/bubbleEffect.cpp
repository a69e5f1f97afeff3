/*
 * Runs an endless scale pulse as a chain of tweens: each step, on completion, starts the opposite
 * one, and all of them aim at values taken from the scale captured when the pulse began.
 */
#include "career/bubbleEffect.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweener.h"

namespace wf {

void bubbleEffect::OnFirstRun() {
    if (enabled) Start();
}

void bubbleEffect::Enable() {
    enabled = true;
    // While the object is not shown, only the flag is set, for OnFirstRun to act on.
    if (IsShown()) Start();
}

void bubbleEffect::Start() {
    if (pulsing_) return;
    pulsing_ = true;
    rest_ = Owner().placement.localScale;
    Step(true);
}

void bubbleEffect::Step(bool shrink) {
    TweenSpec spec;
    spec.target = &Owner();
    spec.property = Tweener::LocalScale();
    spec.to = TweenValue(shrink ? rest_ * kShrink : rest_, 0.0f);
    spec.duration = kStepSeconds;
    spec.ease = Ease::InOutSine;
    spec.ignoreTimeScale = true;
    Ref<bubbleEffect> self = this;
    spec.onComplete = [self, shrink] {
        // A null here means the component is gone, which ends the chain.
        if (bubbleEffect* pulse = self.Get()) pulse->Step(!shrink);
    };
    GetScene().Tweens().Start(std::move(spec));
}

void bubbleEffect::Describe(ComponentInfoBuilder<bubbleEffect>& d) {
    d.Name("bubbleEffect");
    d.Field("enabled", &bubbleEffect::enabled);
    d.Operation("Enable", &bubbleEffect::Enable);
}

}  // namespace wf
