#include "menus/LowerCaseRotate.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameClock.h"

namespace wf {

void rotate::OnLateFrame() {
    Quat& turn = Owner().placement.localRotation;
    // Applied on the right: the object's own axes, not its parent's.
    turn = glm::normalize(turn * EulerDegrees(axis * GetScene().Clock().FrameTime()));
}

void rotate::Describe(ComponentInfoBuilder<rotate>& d) {
    d.Name("rotate");
    d.Field("axis", &rotate::axis);
}

}  // namespace wf
