// Switching between the main menu and the match, headless: from the moment the loading cover goes
// up to the end of the first frame of the new scene, against a bare open of that same scene (built
// at once, then one frame) in the same run. "to_match_over_bare" and "to_menu_over_bare" are what
// the cover and the background read cost on top of building the scene.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/MatchLaunch.h"
#include "app/SimOptions.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/Engine.h"

namespace wf {
namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 1.0f / 60.0f;
// A switch that has not happened after this many frames is a failed load, not a slow one.
constexpr int kMostFramesToSwitch = 600;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

/// Seconds from the cover going up to the end of `scene`'s first frame; negative when the switch
/// never came.
double SwitchBehindCover(Engine& engine, const std::string& scene) {
    const auto began = Clock::now();
    engine.LoadBehindCover(scene);
    for (int frame = 0; engine.ActiveScene()->Name() != scene; ++frame) {
        if (frame == kMostFramesToSwitch) return -1.0;
        engine.Frame(kStep);
    }
    engine.Frame(kStep);
    return Seconds(began);
}

/// Seconds to build `scene` at once and run its first frame; negative when it cannot be opened.
double BareOpen(Engine& engine, const std::string& scene) {
    const auto began = Clock::now();
    std::string error;
    if (!engine.OpenNow(scene, &error)) return -1.0;
    engine.Frame(kStep);
    return Seconds(began);
}

void BM_MenuToMatchAndBack(benchmark::State& state) {
    SimOptions options;
    options.assetsDir = WF_ASSETS_DIR;
    std::string error;
    const std::unique_ptr<Engine> engine =
        MatchLaunch(options).AtFirstScene().KeepProgressInMemory().WithAutopilot().Open(&error);
    if (!engine) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::string menu = engine->ActiveScene()->Name();
    double toMatch = 0.0, bareMatch = 0.0, toMenu = 0.0, bareMenu = 0.0;
    for (auto _ : state) {
        const double intoMatch = SwitchBehindCover(*engine, "GamePlay");
        const double matchAlone = BareOpen(*engine, "GamePlay");
        const double intoMenu = SwitchBehindCover(*engine, menu);
        const double menuAlone = BareOpen(*engine, menu);
        if (intoMatch < 0.0 || matchAlone < 0.0 || intoMenu < 0.0 || menuAlone < 0.0) {
            state.SkipWithError("a scene did not open; the log says why");
            return;
        }
        toMatch += intoMatch;
        bareMatch += matchAlone;
        toMenu += intoMenu;
        bareMenu += menuAlone;
        state.SetIterationTime(intoMatch + intoMenu);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["to_match_ms"] = toMatch / n * 1e3;
    state.counters["bare_match_ms"] = bareMatch / n * 1e3;
    state.counters["to_menu_ms"] = toMenu / n * 1e3;
    state.counters["bare_menu_ms"] = bareMenu / n * 1e3;
    state.counters["to_match_over_bare"] = toMatch / bareMatch;
    state.counters["to_menu_over_bare"] = toMenu / bareMenu;
}

BENCHMARK(BM_MenuToMatchAndBack)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace wf
