/*
 * Offers showing and hiding a target object as two operations without arguments, which a button
 * can name in its binding.
 */
#include "platform/ui/ObjectSwitch.h"

#include "platform/scene/RequiredRef.h"
#include "platform/scene/SceneObject.h"

namespace wf {

void ObjectSwitch::Show() {
    Switch(true);
}

void ObjectSwitch::Hide() {
    Switch(false);
}

void ObjectSwitch::Switch(bool active) {
    // Required may yield null, in which case nothing is switched.
    if (SceneObject* o = Required(target, *this, "target")) o->SetActive(active);
}

void ObjectSwitch::Describe(ComponentInfoBuilder<ObjectSwitch>& d) {
    d.Name("ObjectSwitch");
    d.Field("target", &ObjectSwitch::target);
    d.Operation("Show", &ObjectSwitch::Show);
    d.Operation("Hide", &ObjectSwitch::Hide);
}

}  // namespace wf
