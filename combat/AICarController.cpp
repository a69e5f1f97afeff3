#include "combat/AICarController.h"

#include "combat/CarController.h"
#include "combat/HealthPlayer.h"
#include "combat/TargetChooser.h"
#include "platform/core/Log.h"
#include "platform/physics/Contact.h"
#include "platform/scene/SceneObject.h"
#include "state/CustomGameManager.h"

namespace wf {

namespace {
constexpr float kRamSpeed = 4.0f;    // m/s the driver must exceed to hurt
constexpr float kKnockLoose = 4.0f;  // m/s of square impact that knocks a part of the driver loose
}  // namespace

void AICarController::OnCreated() {
    ComputerDriver::OnCreated();
    rigid = Owner().Get<PhysicalBody>();
}

void AICarController::OnFirstRun() {
    After(TargetChooser::kPeriod, "UpdateTargetTag");
}

void AICarController::UpdateTargetTag() {
    TargetChooser::Retarget(*this, targetTag);
}

void AICarController::OnContact(const Contact& contact) {
    if (contact.points.empty()) {
        Log::Line(Owner().Path() + ": a contact without contact points; no ram");
        return;
    }
    const CarController::Impact impact = CarController::ImpactOf(contact, Owner().placement.Up());
    if (!contact.other || contact.other->tag != tags::kPlayer) return;
    // A contact arrives after the step resolved it: the ram is as fast as the car was before.
    const float speed = rigid ? glm::length(rigid->VelocityBeforeStep()) : 0.0f;
    if (speed > kRamSpeed) {
        if (HealthPlayer* health = contact.other->Get<HealthPlayer>()) {
            health->ApplyDamagPlayer(speed, "AI");
        } else {
            Log::Line(contact.other->Path() + ": rammed but carries no HealthPlayer");
        }
    }
    if (impact.cosine * glm::length(impact.velocity) > kKnockLoose) {
        ++detach;
        if (auto* body = Owner().Get<CarController>()) body->DetachPart(detach);
    }
}

void AICarController::Describe(ComponentInfoBuilder<AICarController>& d) {
    d.Name("AICarController");
    DescribeShared(d);
    d.Field("rigid", &AICarController::rigid);
    d.Field("targetTag", &AICarController::targetTag);
    d.Operation("UpdateTargetTag", &AICarController::UpdateTargetTag);
}

}  // namespace wf
