#include "platform/scene/Component.h"

#include "platform/core/Log.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Routine.h"

namespace wf {

Scene& Component::GetScene() const {
    return owner_->GetScene();
}

const std::string& Component::TypeName() const {
    return info_->name;
}

void Component::After(float seconds, std::string_view name) {
    GetScene().GetScheduler().After(*this, seconds, name);
}

bool Component::Call(std::string_view name, const OperationArg& arg) {
    const Operation* op = info_->FindOperation(name);
    if (!op) {
        Log::Line("No operation '" + std::string(name) + "' on " + info_->name + " of " +
                  owner_->Path());
        return false;
    }
    (*op)(*this, arg);
    return true;
}

void Component::StartRoutine(Routine routine) {
    GetScene().GetScheduler().Start(*this, std::move(routine));
}

void Component::StopRoutines() {
    GetScene().GetScheduler().StopRoutinesOf(*this);
}

}  // namespace wf
