/*
 * Writes the speed of the player's current car to a text widget each frame, looking the car up
 * afresh so that a replacement is followed at once.
 */
#include "battle/Speedometer.h"

#include <cmath>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/vehicles/DrivableCar.h"
#include "platform/vehicles/PlayerVehicle.h"

namespace wf {

std::string Speedometer::Reading(float metresPerSecond) {
    // Reversing at -10 m/s reads "36 km/h"; NaN or infinity reads as 0, since rounding either to
    // an integer has no defined result.
    const float kmh = std::isfinite(metresPerSecond) ? std::abs(metresPerSecond) * 3.6f : 0.0f;
    return std::to_string(static_cast<long long>(std::lround(kmh))) + " km/h";
}

void Speedometer::OnFrame() {
    TextWidget* out = text.Get();
    if (!out) return;
    const PlayerVehicle* player = GetScene().Services().Find<PlayerVehicle>();
    const SceneObject* car = player ? player->Current() : nullptr;
    const DrivableCar* drive = car ? car->Get<DrivableCar>() : nullptr;
    // Between cars the display falls to "0 km/h" rather than keeping the last speed.
    out->text = Reading(drive ? drive->SpeedMs() : 0.0f);
}

void Speedometer::Describe(ComponentInfoBuilder<Speedometer>& d) {
    d.Name("Speedometer");
    d.Field("text", &Speedometer::text);
}

}  // namespace wf
