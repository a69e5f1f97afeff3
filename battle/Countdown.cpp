#include "battle/Countdown.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/CTFManager.h"
#include "battle/DMManager.h"
#include "battle/FFAManager.h"
#include "platform/core/Log.h"
#include "platform/scene/RequiredRef.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameClock.h"
#include "platform/ui/NumberFormat.h"
#include "state/CustomGameManager.h"

namespace wf {

Ref<Countdown> Countdown::instance;

namespace {

/// The manager that the mode text names, in the order Death Match, Capture The Flag, Free For
/// All; nullptr (logged) when the text names no mode or that manager is not registered.
TeamMatchManager* ManagerOfMode(const std::string& mode) {
    TeamMatchManager* manager = nullptr;
    const char* type = nullptr;
    if (mode == modes::kDeathMatch) {
        manager = DMManager::Instance.Get();
        type = "DMManager";
    } else if (mode == modes::kCaptureTheFlag) {
        manager = CTFManager::Instance.Get();
        type = "CTFManager";
    } else if (mode == modes::kFreeForAll) {
        manager = FFAManager::Instance.Get();
        type = "FFAManager";
    } else {
        Log::Line("Countdown: battle mode \"" + mode +
                  "\" names no match; the clock stops without ending one");
        return nullptr;
    }
    if (!manager)
        Log::Line(std::string("Countdown: no ") + type +
                  " is registered; the clock stops without ending a match");
    return manager;
}

}  // namespace

void Countdown::OnCreated() {
    instance = this;
}

void Countdown::OnShown() {
    startTimer(CustomGameManager::Instance().matchTime);
}

void Countdown::OnFrame() {
    Step();
}

void Countdown::startTimer(float from) {
    if (!std::isfinite(from)) {
        // A clock that starts from NaN would never run out and the match would never end.
        Log::Line(Owner().Path() + ": Countdown cannot start from " + std::to_string(from) +
                  " s; starting from 0");
        from = 0.0f;
    }
    Required(text, *this, "text");
    timeLeft = from;
    left_ = from;
    stop = false;
    Step();
    // Before the first frame of a run the step takes nothing off, and a clock started from 0 would
    // give the match a frame it has no time for.
    if (!stop && left_ <= 0.0) RunOut();
    // A second start while running must not leave two displays refreshing.
    StopRoutines();
    StartRoutine(Display());
}

void Countdown::AddTime() {
    TakeUpWrittenTime();
    left_ += 10.0;
    timeLeft = static_cast<float>(left_);
}

void Countdown::Step() {
    if (stop) return;
    // A 32-bit float holds 10 h only to 4 ms: taking 1/60 s off it every frame rounds each time,
    // and a long match ran minutes early or late. The count runs in double and timeLeft shows it.
    TakeUpWrittenTime();
    left_ -= GetScene().Clock().FrameTime();
    timeLeft = static_cast<float>(left_);
    minutes = static_cast<float>(std::floor(left_ / 60.0));
    seconds = static_cast<float>(std::min(std::fmod(left_, 60.0), 59.0));
    if (minutes < 0.0f) RunOut();
}

void Countdown::TakeUpWrittenTime() {
    // timeLeft is public: a value written straight into it since the last step counts.
    if (timeLeft != static_cast<float>(left_)) left_ = timeLeft;
}

void Countdown::RunOut() {
    stop = true;
    minutes = 0.0f;
    seconds = 0.0f;
    if (TeamMatchManager* manager = ManagerOfMode(CustomGameManager::Instance().battleMode))
        manager->EnableEndDialog();
    Owner().SetActive(false);
}

Routine Countdown::Display() {
    while (!stop) {
        if (TextWidget* widget = text.Get()) widget->text = FormatMinutesSeconds(minutes, seconds);
        co_await Seconds{0.2f};
    }
}

void Countdown::Describe(ComponentInfoBuilder<Countdown>& d) {
    d.Name("Countdown");
    d.Field("timeLeft", &Countdown::timeLeft);
    d.Field("stop", &Countdown::stop);
    d.Field("text", &Countdown::text);
    d.Operation("AddTime", &Countdown::AddTime);
}

}  // namespace wf
