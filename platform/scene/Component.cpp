/*
 * Connects a component to what surrounds it: delayed calls and routines go to the scheduler of its
 * owner's scene, while a named call is looked up in its class description and run at once. Both
 * owner_ and info_ start null and are dereferenced unchecked, so these methods need them set
 * first.
 */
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

std::string_view KindName(ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::None:
            return "none";
        case ArgumentKind::Int:
            return "int";
        case ArgumentKind::Float:
            return "float";
        case ArgumentKind::Text:
            return "text";
        case ArgumentKind::Object:
            return "object";
    }
    return "?";
}

bool ArgumentFits(ArgumentKind argument, ArgumentKind parameter) {
    // The widening goes one way: an int 3 fits a float parameter and ArgAs turns it into 3.0, but
    // a float is refused for an int.
    return argument == parameter ||
           (argument == ArgumentKind::Int && parameter == ArgumentKind::Float);
}

bool Component::Call(std::string_view name, const OperationArg& arg) {
    const Operation* op = info_->FindOperation(name);
    // The text starts inside an open quote, which each log message below supplies.
    const std::string where = std::string(name) + "' on " + info_->name + " of " + owner_->Path();
    if (!op) {
        Log::Line("No operation '" + where);
        return false;
    }
    if (!ArgumentFits(KindOf(arg), op->parameter)) {
        Log::Line("Not calling '" + where + ": it takes " + std::string(KindName(op->parameter)) +
                  ", not " + std::string(KindName(KindOf(arg))));
        return false;
    }
    // The kind check passes an empty reference too, and ArgAs dereferences it to make a
    // SceneObject&, so it has to be stopped here.
    if (const auto* object = std::get_if<Ref<SceneObject>>(&arg); object && !*object) {
        Log::Line("Not calling '" + where + ": its scene object argument is gone");
        return false;
    }
    op->run(*this, arg);
    return true;
}

void Component::StartRoutine(Routine routine) {
    GetScene().GetScheduler().Start(*this, std::move(routine));
}

void Component::StopRoutines() {
    GetScene().GetScheduler().StopRoutinesOf(*this);
}

}  // namespace wf
