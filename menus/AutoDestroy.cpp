#include "menus/AutoDestroy.h"

#include "platform/scene/Scene.h"

namespace wf {

// Each showing schedules its own removal; whichever comes first takes the object.
void AutoDestroy::OnShown() {
    After(destoryTime, "DestroyObject");
}

void AutoDestroy::DestroyObject() {
    GetScene().Destroy(Owner());
}

void AutoDestroy::Describe(ComponentInfoBuilder<AutoDestroy>& d) {
    d.Name("AutoDestroy");
    d.Field("destoryTime", &AutoDestroy::destoryTime);
    d.Operation("DestroyObject", &AutoDestroy::DestroyObject);
}

}  // namespace wf
