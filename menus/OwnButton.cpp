/*
 * Finds the button beside a component and gives it one more press action.
 */
#include "menus/OwnButton.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"

namespace wf {

Button* AddToOwnButton(const Component& component, std::function<void()> action) {
    Button* button = component.Owner().Get<Button>();
    if (!button) {
        Log::Line(component.Owner().Path() + ": " + component.TypeName() +
                  " has no button on its object to add to");
        return nullptr;
    }
    // Added to the button, not assigned, and the caller gets the button back to keep in its own
    // reference.
    button->AddPressAction(std::move(action));
    return button;
}

}  // namespace wf
