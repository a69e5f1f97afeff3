/*
 * Registers the camera input, look and follow components, plus the look stick from the platform's
 * interface code.
 */
#include "app/catalog/Catalogs.h"
#include "cameras/InputControl.h"
#include "cameras/MouseLooks.h"
#include "cameras/SmoothFollowPosition.h"
#include "cameras/SmoothMouseLook.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/LookStick.h"

namespace wf {

void RegisterCameraComponents() {
    ComponentRegistry::Register<InputControl>();
    ComponentRegistry::Register<SmoothMouseLook>();
    ComponentRegistry::Register<MouseLooks>();
    // The class name begins in lower case although its header does not; C++ names are
    // case-sensitive, so this spelling has to match the class.
    ComponentRegistry::Register<smoothFollowPosition>();
    ComponentRegistry::Register<LookStick>();
}

}  // namespace wf
