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
}  // namespace

void CHECKPOINT::OnCreated() {
    Owner().tag = tags::kChasePoint;
}

void CHECKPOINT::OnTriggerEntered(const TriggerContact& entry) {
    if (!entry.other) return;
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
