/*
 * Handles a car driving into the pick-up's trigger volume. An accepted entry plays the sound, then
 * draws one of the listed places and moves the pick-up's own object there. The object is neither
 * hidden nor destroyed, so the same pick-up serves the whole scene.
 */
#include "combat/WeaponCollector.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Contact.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "state/CustomGameManager.h"

namespace wf {

void WeaponCollector::OnTriggerEntered(const TriggerContact& entry) {
    // Only the player's own car takes it; anyone else driving through leaves it, unheard.
    if (!entry.other || entry.other->tag != tags::kPlayer) return;
    // The sound is optional and comes before the jump, so it plays even when the pick-up ends up
    // staying.
    if (SoundSource* sound = source.Get()) sound->Play();
    Jump();
}

void WeaponCollector::Jump() {
    const int places = static_cast<int>(SpawnPointWeapon.size());
    if (places == 0) {
        Log::Line(Owner().Path() + ": no places in SpawnPointWeapon; the pick-up stays");
        return;
    }
    // The draw serves directly as an index, so Range must leave out its upper bound: 3 places give
    // 0 to 2. It is stored before the place is checked, so after a failed jump spawncounter names
    // the missing place.
    spawncounter = GetScene().Services().Get<Random>().Range(0, places);
    const SceneObject* place = SpawnPointWeapon[static_cast<std::size_t>(spawncounter)].Get();
    if (!place) {
        Log::Line(Owner().Path() + ": place " + std::to_string(spawncounter) +
                  " is missing; the pick-up stays");
        return;
    }
    Owner().placement.SetPose(place->placement.Position(), place->placement.Rotation());
}

void WeaponCollector::Describe(ComponentInfoBuilder<WeaponCollector>& d) {
    d.Name("WeaponCollector");
    d.Field("SpawnPointWeapon", &WeaponCollector::SpawnPointWeapon);
    d.Field("FireButton", &WeaponCollector::FireButton);
    d.Field("source", &WeaponCollector::source);
    d.Field("spawncounter", &WeaponCollector::spawncounter);
}

}  // namespace wf
