/*
 * Adds the player's entries to the shared checkPoints, which GameManager polls and tests against
 * the mission row; entries after the level's end are ignored.
 */
#include "career/LevelCheckpoint.h"

#include "career/GameManager.h"
#include "platform/core/Log.h"
#include "platform/physics/Contact.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/vehicles/PlayerVehicle.h"
#include "state/CustomGameManager.h"

namespace wf {

void LevelCheckpoint::OnFirstRun() {
    const GameManager* level = GameManager::instance.Get();
    const Mission* row = level ? level->Row() : nullptr;
    // Without a level or a row the point stays active.
    if (!row || row->chasepoint > 0) return;
    Log::Line(Owner().Path() + ": level " + std::to_string(level->level) +
              " has no checkpoint goal; the capture point is put away");
    Owner().SetActive(false);
}

void LevelCheckpoint::OnTriggerEntered(const TriggerContact& entry) {
    const GameManager* level = GameManager::instance.Get();
    if (!level || level->Ended() || !entry.otherBody) return;
    // Current can be null when there is no player's car, so an empty otherBody has to be turned
    // away before this comparison.
    if (entry.otherBody != GetScene().Services().Get<PlayerVehicle>().Current()) return;
    ++CustomGameManager::Instance().checkPoints;
}

void LevelCheckpoint::Describe(ComponentInfoBuilder<LevelCheckpoint>& d) {
    d.Name("LevelCheckpoint");
}

}  // namespace wf
