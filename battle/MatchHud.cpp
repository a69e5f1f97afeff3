/*
 * Keeps the HUD matched to the current match setup. Each late frame it derives a view from the
 * battle mode and the career flag, then switches the scene objects to fit.
 */
#include "battle/MatchHud.h"

#include "platform/scene/SceneObject.h"
#include "state/CustomGameManager.h"

namespace wf {

namespace {

void Show(const Ref<SceneObject>& object, bool shown) {
    SceneObject* o = object.Get();
    // Unset objects are skipped, and SetActive() is called only on a real change, since this runs
    // each frame.
    if (o && o->ActiveSelf() != shown) o->SetActive(shown);
}

}  // namespace

HudView MatchHud::ViewFor(const std::string& battleMode, bool career) {
    // Career takes precedence: the guide stays off there even if battleMode still names Capture
    // The Flag.
    return {career, !career && battleMode == modes::kCaptureTheFlag};
}

void MatchHud::OnLateFrame() {
    const CustomGameManager& setup = CustomGameManager::Instance();
    const HudView view = ViewFor(setup.battleMode, setup.career);
    Show(levelText, view.levelText);
    for (const Ref<SceneObject>& mark : captureMarks) Show(mark, view.captureGuide);
    // The car shows the arrow when it starts; only hiding is ours to do.
    if (!view.captureGuide) Show(directionArrow, false);
}

void MatchHud::Describe(ComponentInfoBuilder<MatchHud>& d) {
    d.Name("MatchHud");
    d.Field("levelText", &MatchHud::levelText);
    d.Field("directionArrow", &MatchHud::directionArrow);
    d.Field("captureMarks", &MatchHud::captureMarks);
}

}  // namespace wf
