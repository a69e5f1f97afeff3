#pragma once

#include <string>

#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace wf {

/// The target of a reference field that the scene should have set, or nullptr after one log
/// line naming the object, the component and the field, so the caller can skip the step.
template <typename T>
T* Required(const Ref<T>& ref, const Component& owner, const char* field) {
    T* target = ref.Get();
    if (!target)
        Log::Line(owner.Owner().Path() + ": " + owner.TypeName() + "." + field +
                  " is not set; step skipped");
    return target;
}

}  // namespace wf
