#include "platform/ui/Button.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"

namespace wf {

namespace {
bool KnownArgumentKind(const std::string& kind) {
    return kind == "none" || kind == "int" || kind == "float" || kind == "text";
}
}  // namespace

Component* Button::Bound() const {
    SceneObject* o = target.Get();
    if (!o) return nullptr;
    for (const auto& c : o->Components()) {
        if (c->TypeName() == component) return c.get();
    }
    return nullptr;
}

OperationArg Button::Argument() const {
    if (argumentKind == "int") return intValue;
    if (argumentKind == "float") return floatValue;
    if (argumentKind == "text") return textValue;
    return {};
}

std::string Button::Binding() const {
    const SceneObject* o = target.Get();
    return "binding " + (o ? o->Path() : std::string("(no target)")) + " " + component + "." +
           operation;
}

std::string Button::CheckBinding() const {
    if (!target) return Binding() + ": the button has no target object";
    const Component* bound = Bound();
    if (!bound) return Binding() + ": the target carries no component \"" + component + "\"";
    if (!bound->Info().FindOperation(operation))
        return Binding() + ": " + component + " has no operation \"" + operation + "\"";
    if (!KnownArgumentKind(argumentKind))
        return Binding() + ": argumentKind \"" + argumentKind +
               "\" is none of none, int, float, text";
    return "";
}

bool Button::Press() {
    if (!interactable) return false;
    Component* bound = Bound();
    if (!bound) {
        // The target may have been destroyed since the scene loaded.
        Log::Line(Owner().Path() + ": button pressed but its " + Binding() +
                  " reaches no component");
        return false;
    }
    return bound->Call(operation, Argument());
}

void Button::Describe(ComponentInfoBuilder<Button>& d) {
    d.Name("Button");
    d.Field("target", &Button::target);
    d.Field("component", &Button::component);
    d.Field("operation", &Button::operation);
    d.Field("argumentKind", &Button::argumentKind);
    d.Field("intValue", &Button::intValue);
    d.Field("floatValue", &Button::floatValue);
    d.Field("textValue", &Button::textValue);
    d.Field("interactable", &Button::interactable);
    d.Validate(&Button::CheckBinding);
}

}  // namespace wf
