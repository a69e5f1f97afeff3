/*
 * Runs a repeating timer that moves one power-up between spawn points. The first run draws a
 * random delay, and from then on ActivatePowerUp books its own next call.
 */
#include "combat/PowerUpsHandler.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace wf {

namespace {
constexpr int kFirstAppearanceSeconds = 20;  // drawn from 0 to 19 whole seconds
constexpr float kRepeatSeconds = 15.0f;
constexpr float kHeightAbovePoint = 1.5f;
}  // namespace

void PowerUpsHandler::OnFirstRun() {
    After(static_cast<float>(GetScene().Services().Get<Random>().Range(0, kFirstAppearanceSeconds)),
          "ActivatePowerUp");
}

void PowerUpsHandler::ActivatePowerUp() {
    SceneObject* powerUp = powerUps.empty() ? nullptr : powerUps.front().Get();
    if (!powerUp || spawnPoints.empty()) {
        Log::Line(Owner().Path() +
                  ": needs a power-up in powerUps[0] and at least one spawn point; none is placed");
        return;
    }
    // Range leaves out its upper bound, so three spawn points give an index of 0 to 2. The empty
    // list was ruled out above.
    const int index =
        GetScene().Services().Get<Random>().Range(0, static_cast<int>(spawnPoints.size()));
    if (const SceneObject* point = spawnPoints[static_cast<std::size_t>(index)].Get()) {
        // The position is set before showing, so a hidden power-up appears at its new place; one
        // not yet taken simply moves.
        powerUp->placement.SetPosition(point->placement.Position() +
                                       Vec3{0.0f, kHeightAbovePoint, 0.0f});
        powerUp->SetActive(true);
    } else {
        Log::Line(Owner().Path() + ": spawn point " + std::to_string(index) +
                  " is missing; the power-up stays");
    }
    // Reached even when the drawn point was missing, so one bad entry costs a single round and not
    // the whole cycle.
    After(kRepeatSeconds, "ActivatePowerUp");
}

void PowerUpsHandler::Describe(ComponentInfoBuilder<PowerUpsHandler>& d) {
    d.Name("PowerUpsHandler");
    d.Field("powerUps", &PowerUpsHandler::powerUps);
    d.Field("spawnPoints", &PowerUpsHandler::spawnPoints);
    d.Operation("ActivatePowerUp", &PowerUpsHandler::ActivatePowerUp);
}

}  // namespace wf
