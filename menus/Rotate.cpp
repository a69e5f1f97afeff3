#include "menus/Rotate.h"

#include <cmath>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameClock.h"

namespace wf {

void Rotate::OnFirstRun() {
    angle = ToEulerDegrees(Owner().placement.Rotation());
}

void Rotate::OnFrame() {
    // Wrapped so that a showroom left turning for hours keeps its precision.
    angle.y = std::fmod(angle.y + kDegreesPerSecond * GetScene().Clock().FrameTime(), 360.0f);
    Owner().placement.SetRotation(EulerDegrees(angle));
}

void Rotate::Describe(ComponentInfoBuilder<Rotate>& d) {
    d.Name("Rotate");
}

}  // namespace wf
