/*
 * Shows the player how many seconds remain before a new car arrives. Each late frame either
 * reloads the wait, while the car is marked for destruction, or runs it down by the frame's time.
 * The label is then built from what is left, and an empty label hides the text's object.
 */
#include "battle/RespawnCountdown.h"

#include <cmath>

#include "battle/TeamMatchManager.h"
#include "combat/HealthPlayer.h"
#include "combat/ModeManager.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameClock.h"
#include "platform/vehicles/PlayerVehicle.h"

namespace wf {

// The negated test also turns NaN into "". Rounding up means 2.1 reads "Back in 3" and 0.1 reads
// "Back in 1", so a zero is never shown.
std::string RespawnCountdown::Label(float remaining) {
    if (!(remaining > 0.0f)) return "";
    return "Back in " + std::to_string(static_cast<int>(std::ceil(remaining)));
}

bool RespawnCountdown::PlayerGoing() const {
    const PlayerVehicle* player = GetScene().Services().Find<PlayerVehicle>();
    const SceneObject* car = player ? player->Current() : nullptr;
    const HealthPlayer* health = car ? car->Get<HealthPlayer>() : nullptr;
    return health && health->IsToDestroy();
}

void RespawnCountdown::OnLateFrame() {
    if (PlayerGoing()) {
        // Only a running battle brings the player back; a career level ends instead.
        const TeamMatchManager* manager = ModeManager::Running();
        // Reloaded on each frame the car is still going, so the countdown starts only once it has
        // gone.
        remaining_ = manager && !manager->IsGameOver() ? TeamMatchManager::kRespawnSeconds : 0.0f;
    } else if (remaining_ > 0.0f) {
        remaining_ -= GetScene().Clock().FrameTime();
        const PlayerVehicle* player = GetScene().Services().Find<PlayerVehicle>();
        if (player && player->Current()) remaining_ = 0.0f;  // the new car is here
    }
    TextWidget* out = text.Get();
    if (!out) return;
    out->text = Label(remaining_);
    if (out->Owner().ActiveSelf() != !out->text.empty()) out->Owner().SetActive(!out->text.empty());
}

void RespawnCountdown::Describe(ComponentInfoBuilder<RespawnCountdown>& d) {
    d.Name("RespawnCountdown");
    d.Field("text", &RespawnCountdown::text);
}

}  // namespace wf
