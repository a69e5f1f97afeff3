/*
 * Holds a scene's fog values and copies them into the shared SceneFog service. ArenaEnvironment
 * may replace them through UseLook before or after this component's first run: the look is stored
 * in the fields, so either order ends with the look's fog.
 */
#include "menus/FogController.h"

#include "menus/ArenaLook.h"
#include "platform/scene/Scene.h"

namespace wf {

void FogController::OnFirstRun() {
    SetFog();
}

// The service gets copies, so a changed field shows only after this runs again.
void FogController::SetFog() {
    SceneFog& fog = GetScene().Services().Get<SceneFog>();
    fog.enabled = isFogActive;
    fog.color = fogColor;
    fog.mode = fogMode;
    fog.startDistance = fogStartDistance;
    fog.endDistance = fogEndDistance;
}

void FogController::UseLook(const ArenaLook& look) {
    // A look turns the fog on even where the scene had it off.
    isFogActive = true;
    fogColor = look.fogColor;
    fogMode = look.fogMode;
    fogStartDistance = look.fogStartDistance;
    fogEndDistance = look.fogEndDistance;
    SetFog();
}

// The mode is checked as a number because scene data can hold one that no enumerator has: 3 gives
// the message, 0 to 2 give empty text, meaning valid.
std::string FogController::CheckMode() const {
    const int mode = static_cast<int>(fogMode);
    if (mode >= 0 && mode <= 2) return "";
    return "fogMode " + std::to_string(mode) +
           " is none of 0 (linear), 1 (exponential), 2 (exponential squared)";
}

void FogController::Describe(ComponentInfoBuilder<FogController>& d) {
    d.Name("FogController");
    d.Field("isFogActive", &FogController::isFogActive);
    d.Field("fogColor", &FogController::fogColor);
    d.Field("fogMode", &FogController::fogMode);
    d.Field("fogStartDistance", &FogController::fogStartDistance);
    d.Field("fogEndDistance", &FogController::fogEndDistance);
    d.Operation("SetFog", &FogController::SetFog);
    d.Validate(&FogController::CheckMode);
}

}  // namespace wf
