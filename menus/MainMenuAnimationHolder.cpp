/*
 * Runs a timed entry in which the header objects slide first and two button columns follow pair by
 * pair. OnFirstRun starts the Entry routine, which only paces the steps; SlideHome hands each
 * object to the scene's tweens, so a slide runs on its own while the routine waits. Describe
 * registers CheckColumns to validate the three lists that Entry walks.
 */
#include "menus/MainMenuAnimationHolder.h"

#include <cstddef>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTweens.h"

namespace wf {

namespace {

// At normal speed the header starts at 0.3 s and pair i at 0.3 + 0.5 + 0.1 * (i + 1) s: pair 0 at
// 0.9 s, pair 2 at 1.1 s. kAfterHeader counts from the start of the header's slide, not from its
// end.
constexpr float kBeforeHeader = 0.3f;
constexpr float kHeaderSlide = 0.45f;
constexpr float kAfterHeader = 0.5f;
constexpr float kBetweenPairs = 0.1f;
constexpr float kPairSlide = 0.1f;

// Stops at the first bad entry and names it by its zero-based index, as in "objects_Left[2]". An
// empty reference and an object without a UiRect give the same text; an empty list passes.
std::string CheckList(const char* field, const std::vector<Ref<SceneObject>>& objects) {
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const SceneObject* o = objects[i].Get();
        if (!o || !o->Get<UiRect>())
            return std::string(field) + "[" + std::to_string(i) +
                   "] is not an interface rectangle, so it cannot slide into place";
    }
    return "";
}

}  // namespace

void MainMenuAnimationHolder::OnFirstRun() {
    StartRoutine(Entry());
}

Routine MainMenuAnimationHolder::Entry() {
    co_await Seconds{kBeforeHeader};
    for (const Ref<SceneObject>& header : headerObjects)
        SlideHome(header, kHeaderSlide, Ease::OutElastic);
    co_await Seconds{kAfterHeader};
    for (std::size_t i = 0; i < objects_Right.size(); ++i) {
        co_await Seconds{kBetweenPairs};
        SlideHome(objects_Right[i], kPairSlide, TweenSpec{}.ease);
        // A scene built in code skips the load's check; a short left column just ends early.
        if (i < objects_Left.size()) SlideHome(objects_Left[i], kPairSlide, TweenSpec{}.ease);
    }
}

void MainMenuAnimationHolder::SlideHome(const Ref<SceneObject>& object, float seconds, Ease ease) {
    TweenSpec slide;
    slide.target = object;
    slide.property = UiTweens::AnchoredPosition();
    slide.to = TweenValue(0.0f);
    slide.duration = seconds;
    slide.ease = ease;
    // The menu may open with play still stopped (a paused match left for the menu).
    slide.ignoreTimeScale = true;
    GetScene().Tweens().Start(std::move(slide));
}

std::string MainMenuAnimationHolder::CheckColumns() const {
    for (const std::string& fault :
         {CheckList("headerObjects", headerObjects), CheckList("objects_Right", objects_Right),
          CheckList("objects_Left", objects_Left)}) {
        if (!fault.empty()) return fault;
    }
    // A longer left column passes, but its extra entries never slide, because Entry counts by
    // objects_Right.
    if (objects_Left.size() < objects_Right.size())
        return "objects_Left holds " + std::to_string(objects_Left.size()) +
               " entries, fewer than the " + std::to_string(objects_Right.size()) +
               " of objects_Right it pairs with";
    return "";
}

void MainMenuAnimationHolder::Describe(ComponentInfoBuilder<MainMenuAnimationHolder>& d) {
    d.Name("MainMenuAnimationHolder");
    d.Field("objects_Right", &MainMenuAnimationHolder::objects_Right);
    d.Field("objects_Left", &MainMenuAnimationHolder::objects_Left);
    d.Field("headerObjects", &MainMenuAnimationHolder::headerObjects);
    d.Validate(&MainMenuAnimationHolder::CheckColumns);
}

}  // namespace wf
