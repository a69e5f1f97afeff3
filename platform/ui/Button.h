#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Unshared.h"

namespace wf {

class SceneObject;

/// A button's binding: pressing it runs one named operation of one component on a target
/// object, with an optional argument. The binding is checked when the scene loads, so a
/// misspelt name stops the load instead of failing when a player presses the button.
class Button : public Component {
  public:
    Ref<SceneObject> target;
    std::string component;              ///< registered type name of the component on `target`
    std::string operation;              ///< operation name registered by that component
    std::string argumentKind = "none";  ///< "none", "int", "float", "text" or "object"
    int intValue = 0;                   ///< the argument when argumentKind is "int"
    float floatValue = 0.0f;            ///< the argument when argumentKind is "float"
    std::string textValue;              ///< the argument when argumentKind is "text"
    Ref<SceneObject> objectValue;       ///< the argument when argumentKind is "object" (a path)
    bool interactable = true;           ///< false: presses do nothing

    /// What a tap or click does (the input layer calls it). False when the button is not
    /// interactable or the binding cannot run (logged).
    bool Press();
    /// Adds `action` to every later press, after the binding: for a component that wires its
    /// own button in code. Not copied to a clone (the clone's component wires it again).
    void AddPressAction(std::function<void()> action);

    /// "" when the binding names a component and operation that exist and its argument fits
    /// that operation, else what is wrong.
    std::string CheckBinding() const;

    static void Describe(ComponentInfoBuilder<Button>& d);

  private:
    Component* Bound() const;
    OperationArg Argument() const;
    std::string Binding() const;
    bool RunBinding();

    Unshared<std::vector<std::function<void()>>> pressActions_;
};

}  // namespace wf
