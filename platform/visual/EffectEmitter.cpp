#include "platform/visual/EffectEmitter.h"

#include "platform/scene/Scene.h"
#include "platform/time/GameClock.h"

namespace wf {

void EffectEmitter::Play() {
    startedAt_ = GetScene().Clock().Time();
}

bool EffectEmitter::Running(double now) const {
    return IsShown() && (burstSeconds <= 0.0f || now - startedAt_ < burstSeconds);
}

void EffectEmitter::OnShown() {
    if (burstSeconds <= 0.0f) Play();
}

void EffectEmitter::Describe(ComponentInfoBuilder<EffectEmitter>& d) {
    d.Name("EffectEmitter");
    d.Field("kind", &EffectEmitter::kind);
    d.Field("burstSeconds", &EffectEmitter::burstSeconds);
    d.Operation("Play", &EffectEmitter::Play);
}

}  // namespace wf
