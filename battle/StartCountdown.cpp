/*
 * Plays the opening count from the game clock. The first run records the start time, and each
 * frame derives both the word and its size from the time elapsed since, so no step counter is
 * kept. Once the label is empty the component hides its own object.
 */
#include "battle/StartCountdown.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameClock.h"

namespace wf {

namespace {

constexpr int kCount = 3;

}  // namespace

std::string StartCountdown::Label(float elapsed) {
    if (!(elapsed >= 0.0f)) return "";
    // Truncation holds each number for a full second: 0.9 gives 3 - 0 = "3", 2.5 gives 3 - 2 =
    // "1".
    if (elapsed < kCount) return std::to_string(kCount - static_cast<int>(elapsed));
    return elapsed < kCount + kGoSeconds ? "GO" : "";
}

float StartCountdown::ScaleAt(float elapsed) {
    if (!(elapsed >= 0.0f)) return 1.0f;
    // Time since the current word appeared; "GO" counts from the end of the numbers.
    const float into = elapsed < kCount ? elapsed - std::floor(elapsed) : elapsed - kCount;
    const float settle = std::min(into / 0.25f, 1.0f);
    // Eases out over the first quarter second: 0.125 s in, settle is 0.5 and the scale 1 + 0.6 *
    // 0.25 = 1.15.
    return 1.0f + 0.6f * (1.0f - settle) * (1.0f - settle);
}

void StartCountdown::OnFirstRun() {
    start_ = GetScene().Clock().Time();
}

void StartCountdown::OnFrame() {
    // Subtracted as doubles before narrowing, so a large clock value costs no precision.
    const auto elapsed = static_cast<float>(GetScene().Clock().Time() - start_);
    TextWidget* out = text.Get();
    const std::string label = Label(elapsed);
    if (!out || label.empty()) {
        Owner().SetActive(false);
        return;
    }
    out->text = label;
    const float scale = ScaleAt(elapsed);
    out->Owner().placement.localScale = Vec3{scale, scale, 1.0f};
}

void StartCountdown::Describe(ComponentInfoBuilder<StartCountdown>& d) {
    d.Name("StartCountdown");
    d.Field("text", &StartCountdown::text);
}

}  // namespace wf
