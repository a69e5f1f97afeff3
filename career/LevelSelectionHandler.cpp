/*
 * Brings a page of buttons in by starting one tween per button from a routine; a page switch first
 * sends the other page away with tweens started all at once. firsHalfLevel, secondhalflevel and
 * startdelay describe the next run: the entry points set what they need of them and then call
 * StartSlideIn, which hands copies to SlideIn. The order of those assignments matters, as
 * FirstAnimation still reads the old range.
 */
#include "career/LevelSelectionHandler.h"

#include <string>
#include <utility>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/UiTweens.h"

namespace wf {

namespace {

constexpr int kFirstPageLast = 4;
constexpr int kSecondPageFirst = 5;
constexpr int kSecondPageLast = 9;
constexpr float kBackDelay = 0.2f;

}  // namespace

void LevelSelectionHandler::OnFirstRun() {
    source = Owner().Get<SoundSource>();
    // The scene's value is an end, not a start, so it is moved over before the start is cleared: 4
    // gives the run 0..4, while the reverse order would give 0..0.
    secondhalflevel = firsHalfLevel;
    firsHalfLevel = 0;
    StartSlideIn();
}

void LevelSelectionHandler::startAnimation(int value1, int value2) {
    firsHalfLevel = value1;
    secondhalflevel = value2;
    StartSlideIn();
}

void LevelSelectionHandler::SecondAnimation() {
    secondhalflevel = kSecondPageLast;
    for (int i = 0; i <= kFirstPageLast; ++i) SlideTo(i, kOffPage, Ease::OutQuad);
    firsHalfLevel = kSecondPageFirst;
    startdelay = 0.0f;
    if (SceneObject* right = Rightbutton.Get()) right->SetActive(true);
    if (SceneObject* left = leftbutton.Get()) left->SetActive(false);
    StartSlideIn();
}

void LevelSelectionHandler::FirstAnimation() {
    // Runs before secondhalflevel is overwritten below: at 9 it sends 5..9 away, and at 4, with
    // the first page already shown, it does nothing.
    for (int i = kSecondPageFirst; i <= secondhalflevel; ++i) SlideTo(i, kOffPage, Ease::Spring);
    startdelay = kBackDelay;
    firsHalfLevel = 0;
    secondhalflevel = kFirstPageLast;
    if (SceneObject* right = Rightbutton.Get()) right->SetActive(false);
    if (SceneObject* left = leftbutton.Get()) left->SetActive(true);
    StartSlideIn();
}

void LevelSelectionHandler::StartSlideIn() {
    // A page switched to while the other page was still sliding in would otherwise bring that
    // page's late buttons in on top of this one.
    StopRoutines();
    StartRoutine(SlideIn(firsHalfLevel, secondhalflevel, startdelay, Delay));
}

// With wait 2 and between 0.01, button 0 starts after 2 s and button 4 no earlier than 2.04 s; as
// a slide lasts 0.5 s, they overlap. These waits are in game time, while the tweens ignore the
// time scale.
Routine LevelSelectionHandler::SlideIn(int first, int last, float wait, float between) {
    co_await Seconds{wait};
    for (int i = first; i <= last; ++i) {
        SlideTo(i, 0.0f, Ease::Spring);
        if (SoundSource* slide = source.Get()) slide->Play();
        co_await Seconds{between};
    }
}

void LevelSelectionHandler::SlideTo(int button, float x, Ease ease) {
    // Logged and skipped, so one missing button does not keep the rest of its page from moving.
    if (button < 0 || button >= static_cast<int>(levels.size()) || !levels[button]) {
        Log::Line(Owner().Path() + ": LevelSelectionHandler.levels has no button " +
                  std::to_string(button) + "; not slid");
        return;
    }
    TweenSpec spec;
    spec.target = levels[button];
    spec.property = UiTweens::AnchoredPosition();
    spec.to = TweenValue(x, 0.0f, 0.0f, 0.0f);
    spec.duration = kSlideSeconds;
    spec.ease = ease;
    spec.ignoreTimeScale = true;
    GetScene().Tweens().Start(std::move(spec));
}

void LevelSelectionHandler::Describe(ComponentInfoBuilder<LevelSelectionHandler>& d) {
    d.Name("LevelSelectionHandler");
    d.Field("leftbutton", &LevelSelectionHandler::leftbutton);
    d.Field("Rightbutton", &LevelSelectionHandler::Rightbutton);
    d.Field("levels", &LevelSelectionHandler::levels);
    d.Field("startdelay", &LevelSelectionHandler::startdelay);
    d.Field("Delay", &LevelSelectionHandler::Delay);
    d.Field("lenghtoflevels", &LevelSelectionHandler::lenghtoflevels);
    d.Field("source", &LevelSelectionHandler::source);
    d.Field("firsHalfLevel", &LevelSelectionHandler::firsHalfLevel);
    d.Field("secondhalflevel", &LevelSelectionHandler::secondhalflevel);
    d.Operation("SecondAnimation", &LevelSelectionHandler::SecondAnimation);
    d.Operation("FirstAnimation", &LevelSelectionHandler::FirstAnimation);
}

}  // namespace wf
