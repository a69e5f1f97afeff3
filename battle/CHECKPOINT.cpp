#include "battle/CHECKPOINT.h"

#include "battle/CTFManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Contact.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "state/CustomGameManager.h"
#include "state/MatchStats.h"

namespace wf {

namespace {
constexpr int kCapturePoints = 5;

/// Whether the body that entered is a car of the match (either team's, or one not yet placed in
/// a team), not scenery, a wreck or a pick-up.
bool IsCar(const SceneObject* body) {
    return body && (body->tag == tags::kMyCars || body->tag == tags::kEnemyCars ||
                    body->tag == tags::kPlayer);
}
}  // namespace

void CHECKPOINT::OnCreated() {
    Owner().tag = tags::kChasePoint;
}

void CHECKPOINT::OnTriggerEntered(const TriggerContact& entry) {
    // Props the point lands among, wrecks and pick-ups overlap it too; only a car captures it.
    if (!entry.other || !IsCar(entry.otherBody)) return;
    const SceneObject& body = *entry.other;
    if (SoundSource* sound = audioSource.Get()) sound->Play();
    Log::Line(body.name);
    Score(body);
    const int places = static_cast<int>(spawnpoint.size());
    if (places > 0) spawncounter = GetScene().Services().Get<Random>().Range(0, places);
    Log::Line("Capture  " + body.name);
    Jump();
}

void CHECKPOINT::Score(const SceneObject& body) const {
    const bool mine = body.tag == tags::kMyCars;
    if (!mine && body.tag != tags::kEnemyCars) return;
    if (mine) Log::Line(body.name);
    CTFManager* manager = CTFManager::Instance.Get();
    if (!manager) return;
    // Points given after the end are ignored by the manager; so is the capture in the counters.
    if (!manager->IsGameOver()) {
        MatchStats& stats = GetScene().Services().Get<MatchStats>();
        ++(mine ? stats.capturesMyTeam : stats.capturesEnemyTeam);
    }
    manager->UpdateScoreBoard(!mine, kCapturePoints);
}

void CHECKPOINT::Jump() {
    if (spawnpoint.empty()) {
        Log::Line(Owner().Path() + ": no places in spawnpoint; the capture point stays");
        return;
    }
    const SceneObject* place = spawnpoint[static_cast<std::size_t>(spawncounter)].Get();
    if (!place) {
        Log::Line(Owner().Path() + ": place " + std::to_string(spawncounter) +
                  " is missing; the capture point stays");
        return;
    }
    Owner().placement.SetPose(place->placement.Position(), place->placement.Rotation());
}

void CHECKPOINT::Describe(ComponentInfoBuilder<CHECKPOINT>& d) {
    d.Name("CHECKPOINT");
    d.Field("spawnpoint", &CHECKPOINT::spawnpoint);
    d.Field("spawncounter", &CHECKPOINT::spawncounter);
    d.Field("audioSource", &CHECKPOINT::audioSource);
    d.Field("countDown", &CHECKPOINT::countDown);
    d.Field("checkpoint", &CHECKPOINT::checkpoint);
}

}  // namespace wf
