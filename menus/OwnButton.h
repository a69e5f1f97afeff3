#pragma once

#include <functional>

namespace wf {

class Button;
class Component;

/// The button on `component`'s own object with `action` added to its press; nullptr (and one
/// log line naming the object) when the object carries no button.
Button* AddToOwnButton(const Component& component, std::function<void()> action);

}  // namespace wf
