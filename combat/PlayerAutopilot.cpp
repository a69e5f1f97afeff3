#include "combat/PlayerAutopilot.h"

#include <cmath>
#include <limits>

#include "career/GameManager.h"
#include "combat/Explosions.h"
#include "combat/HealthPlayer.h"
#include "combat/TargetChooser.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameClock.h"
#include "state/CustomGameManager.h"

namespace wf {

namespace {

bool InCareer() {
    return CustomGameManager::Instance().career;
}

bool IsRival(const SceneObject& o) {
    return o.tag == tags::kEnemyCars && !o.IsDestroying() && o.ActiveInHierarchy() &&
           o.Get<HealthPlayer>() != nullptr;
}

}  // namespace

void PlayerAutopilot::OnFirstRun() {
    // A level is short and its rivals are there from the start: no 5 s of standing still.
    if (InCareer()) ChaseNearestRival();
    After(TargetChooser::kPeriod, "UpdateTargetTag");
}

void PlayerAutopilot::UpdateTargetTag() {
    if (!InCareer()) {
        TargetChooser::Retarget(*this, targetTag);
        return;
    }
    ChaseNearestRival();
    After(TargetChooser::kPeriod, "UpdateTargetTag");
}

void PlayerAutopilot::ChaseNearestRival() {
    const Vec3 here = Owner().placement.Position();
    SceneObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (SceneObject* root : GetScene().Roots()) {
        if (!IsRival(*root)) continue;
        const float d = glm::length(root->placement.Position() - here);
        if (d < best) {
            best = d;
            nearest = root;
        }
    }
    // With every rival gone, the capture point is all that is left to go for.
    SceneObject* target = nearest ? nearest : GetScene().FindWithTag(tags::kChasePoint);
    if (!target) return;
    targetTag = target->tag;
    targetChase = target;
}

void PlayerAutopilot::OnFrame() {
    if (!InCareer()) return;
    const SceneObject* inSights = RivalInSights();
    const float distance =
        inSights ? glm::length(inSights->placement.Position() - Owner().placement.Position())
                 : 0.0f;
    // A rival in the sights and near is shot from where the car stands: driving on into it
    // would only trade rams, which hurt the player and not the rival.
    if (inSights && distance < standoffMetres) {
        targetChase.Reset();
    } else if (!targetChase || !IsRival(*targetChase)) {
        ChaseNearestRival();
    }
    sinceShot_ += GetScene().Clock().FrameTime();
    if (sinceShot_ < 1.0f / shotsPerSecond || !inSights) return;
    if (GameManager* level = GameManager::instance.Get()) {
        level->shot();
        sinceShot_ = 0.0f;
    }
}

const SceneObject* PlayerAutopilot::RivalInSights() const {
    const Explosions* weapon = Explosions::exp_ins.Get();
    const SceneObject* muzzle = weapon ? weapon->FirePoint.Get() : nullptr;
    const PhysicsScene* physics = PhysicsScene::Of(GetScene());
    if (!muzzle || !physics) return nullptr;
    const Vec3 origin = muzzle->placement.Position();
    const Vec3 aim = muzzle->placement.Forward();
    const float cosLimit = std::cos(glm::radians(sightDegrees));
    for (SceneObject* root : GetScene().Roots()) {
        if (!IsRival(*root)) continue;
        const Vec3 to = root->placement.Position() - origin;
        const float distance = glm::length(to);
        if (distance <= 0.0f || distance > weapon->rang) continue;
        const float along = glm::dot(to, aim);
        if (along < distance * cosLimit) continue;
        if (glm::length(to - aim * along) > sightMetres) continue;
        // No shooting through walls: the first thing on the way to the rival must be the rival.
        const auto hit = physics->RayCast(origin, to / distance, distance + 1.0f);
        const SceneObject* first = hit ? (hit->body ? hit->body : hit->collider) : nullptr;
        if (first == root) return root;
    }
    return nullptr;
}

void PlayerAutopilot::Describe(ComponentInfoBuilder<PlayerAutopilot>& d) {
    d.Name("PlayerAutopilot");
    DescribeShared(d);
    d.Field("targetTag", &PlayerAutopilot::targetTag);
    d.Field("shotsPerSecond", &PlayerAutopilot::shotsPerSecond);
    d.Field("sightDegrees", &PlayerAutopilot::sightDegrees);
    d.Field("sightMetres", &PlayerAutopilot::sightMetres);
    d.Field("standoffMetres", &PlayerAutopilot::standoffMetres);
    d.Operation("UpdateTargetTag", &PlayerAutopilot::UpdateTargetTag);
}

}  // namespace wf
