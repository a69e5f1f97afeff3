/*
 * Measures how long cars stay put while throttle is asked for. Each Sample gathers the current
 * cars, compares every active drivable one with an anchor position and start time kept under its
 * handle, and drops the tracks not refreshed in that pass. The times passed in must therefore not
 * run backwards.
 */
#include "app/StuckWatch.h"

#include <algorithm>
#include <cmath>

#include "battle/TeamMatchManager.h"
#include "combat/ModeManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/vehicles/DrivableCar.h"
#include "platform/vehicles/PlayerVehicle.h"

namespace wf {

// The match's cars: the children of the running manager's team objects, and the player's car
// wherever it sits (it stays out of both teams when the mode has no team object for it).
void StuckWatch::CollectCars() {
    std::vector<SceneObject*>& cars = cars_;
    cars.clear();
    if (TeamMatchManager* manager = ModeManager::Running()) {
        for (const Ref<SceneObject>* team : {&manager->myTeamObj, &manager->enemyTeamObj}) {
            if (SceneObject* object = team->Get()) {
                const auto& children = object->Children();
                cars.insert(cars.end(), children.begin(), children.end());
            }
        }
    }
    SceneObject* player = player_.Current();
    if (player && std::find(cars.begin(), cars.end(), player) == cars.end()) cars.push_back(player);
}

void StuckWatch::Sample(double now) {
    CollectCars();
    for (SceneObject* car : cars_) Watch(*car, now);
    std::erase_if(tracks_, [now](const auto& kv) { return kv.second.lastSeen < now; });
}

void StuckWatch::Watch(SceneObject& o, double now) {
    if (o.IsDestroying() || !o.ActiveInHierarchy()) return;
    const auto* car = o.Get<DrivableCar>();
    if (!car) return;
    const Handle h = o.GetHandle();
    // Index and generation together form the key, so a new object in a reused slot starts a track
    // of its own.
    const std::uint64_t key = (static_cast<std::uint64_t>(h.index) << 32) | h.generation;
    auto [it, fresh] = tracks_.try_emplace(key);
    Track& t = it->second;
    const Vec3 p = o.placement.Position();
    const bool wantsToMove = std::abs(car->Command().throttle) > 0.05f;
    // Releasing the throttle restarts the count, as does moving over 1.5 m. A car held from 10 s
    // to 14 s counts 4 s.
    if (fresh || !wantsToMove || glm::distance(p, t.anchor) > 1.5f) {
        t.anchor = p;
        t.since = now;
    }
    t.lastSeen = now;
    longest_ = std::max(longest_, now - t.since);
}

}  // namespace wf
