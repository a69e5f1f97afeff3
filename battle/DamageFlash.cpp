#include "battle/DamageFlash.h"

#include <algorithm>

#include "combat/HealthPlayer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameClock.h"
#include "platform/vehicles/PlayerVehicle.h"

namespace wf {

float DamageFlash::OpacityAt(float sinceHit, float seconds) {
    if (!(seconds > 0.0f) || sinceHit < 0.0f) return 0.0f;
    const float left = std::clamp(1.0f - sinceHit / seconds, 0.0f, 1.0f);
    return left * left;  // a quick fall, then a soft tail
}

void DamageFlash::OnFrame() {
    sinceHit_ += GetScene().Clock().FrameTime();
    const PlayerVehicle* player = GetScene().Services().Find<PlayerVehicle>();
    SceneObject* car = player ? player->Current() : nullptr;
    const HealthPlayer* health = car ? car->Get<HealthPlayer>() : nullptr;
    if (health) {
        // A new car starts at full health: only a drop on the same car is a hit.
        if (car_ == car && health->CurrentHealth < health_) sinceHit_ = 0.0f;
        car_ = car;
        health_ = health->CurrentHealth;
    }
    if (UiRect* rect = vignette.Get()) rect->opacity = OpacityAt(sinceHit_, seconds);
}

void DamageFlash::Describe(ComponentInfoBuilder<DamageFlash>& d) {
    d.Name("DamageFlash");
    d.Field("vignette", &DamageFlash::vignette);
    d.Field("seconds", &DamageFlash::seconds);
}

}  // namespace wf
