/*
 * Resolves a button's textual binding to a component and runs the named operation on it.
 * Validation and pressing share one component lookup, but validation returns the first problem as
 * text, while a press logs an unreachable component and reports false. Nothing resolved is cached,
 * so a press works with the target and fields as they are at that moment. Actions added in code
 * run after the binding.
 */
#include "platform/ui/Button.h"

#include <memory>
#include <optional>

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"

namespace wf {

namespace {
constexpr ArgumentKind kKinds[] = {ArgumentKind::None, ArgumentKind::Int, ArgumentKind::Float,
                                   ArgumentKind::Text, ArgumentKind::Object};

// Compares against KindName, so the accepted words are the names it gives. An unmatched word
// yields nullopt rather than None, which lets CheckBinding tell a misspelling from a button
// without an argument.
std::optional<ArgumentKind> KindNamed(const std::string& word) {
    for (const ArgumentKind kind : kKinds) {
        if (KindName(kind) == word) return kind;
    }
    return std::nullopt;
}
}  // namespace

Component* Button::Bound() const {
    SceneObject* o = target.Get();
    if (!o) return nullptr;
    // When several components share the type name, the first in the object's list is used.
    for (const auto& c : o->Components()) {
        if (c->TypeName() == component) return c.get();
    }
    return nullptr;
}

OperationArg Button::Argument() const {
    if (argumentKind == "int") return intValue;
    if (argumentKind == "float") return floatValue;
    if (argumentKind == "text") return textValue;
    if (argumentKind == "object") return objectValue;
    // Unrecognised words end here just like "none"; only CheckBinding reports them.
    return {};
}

std::string Button::Binding() const {
    const SceneObject* o = target.Get();
    return "binding " + (o ? o->Path() : std::string("(no target)")) + " " + component + "." +
           operation;
}

std::string Button::CheckBinding() const {
    // The order matters: the operation lookup needs a bound component, and the argument test needs
    // both the operation and a recognised kind.
    if (!target) return Binding() + ": the button has no target object";
    const Component* bound = Bound();
    if (!bound) return Binding() + ": the target carries no component \"" + component + "\"";
    const Operation* op = bound->Info().FindOperation(operation);
    if (!op) return Binding() + ": " + component + " has no operation \"" + operation + "\"";
    const std::optional<ArgumentKind> kind = KindNamed(argumentKind);
    if (!kind)
        return Binding() + ": argumentKind \"" + argumentKind +
               "\" is none of none, int, float, text, object";
    if (!ArgumentFits(*kind, op->parameter))
        return Binding() + ": the argument is " + argumentKind + " but " + operation + " takes " +
               std::string(KindName(op->parameter));
    // ArgumentFits is given only the kinds, so an unset object reference has to be caught
    // separately.
    if (*kind == ArgumentKind::Object && !objectValue)
        return Binding() + ": argumentKind object needs an objectValue path";
    return "";
}

bool Button::Press() {
    if (!interactable) return false;
    // The result covers the binding alone; added actions run even when it fails.
    const bool ran = RunBinding();
    // A copy, by index: an action may add another, which would move the one being run.
    for (std::size_t i = 0; pressActions_ && i < pressActions_->size(); ++i) {
        // The size is reread on each pass, so an action added during this press also runs in it.
        const std::function<void()> action = (*pressActions_.Get())[i];
        action();
    }
    return ran;
}

void Button::AddPressAction(std::function<void()> action) {
    if (!pressActions_) pressActions_.Reset(std::make_unique<std::vector<std::function<void()>>>());
    pressActions_->push_back(std::move(action));
}

bool Button::RunBinding() {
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
    d.Field("objectValue", &Button::objectValue);
    d.Field("interactable", &Button::interactable);
    d.Validate(&Button::CheckBinding);
}

}  // namespace wf
