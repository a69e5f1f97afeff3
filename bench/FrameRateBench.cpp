// Frames per second of the game at 1280 x 720, in a match with 8 cars and in the main menu (the
// first scene of the list), on software GL, through SDL's X11 driver (run it under xvfb-run) and
// through its offscreen driver, with 4x multisampling asked for (which software GL declines), once
// without, and once with it forced on software GL as well (the picture as it was). Each iteration
// times a full frame (the engine's frame, the scene turned into a picture with its interface,
// effects, shadows and fog, drawn and shown) and then a bare draw of the same meshes from the same
// camera (no shadows, fog, sky, effects or interface), so "full_over_bare" compares the two in one
// run. "full_median_ms" and "full_slowest5_ms" are the median full frame and the frame that only
// the slowest 5 % of frames exceed; "engine_ms" is the engine's frame and the building of the
// picture, the part of the full frame that is not drawing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/MatchLaunch.h"
#include "app/SimOptions.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Window.h"
#include "platform/scenes/Engine.h"

namespace wf {
namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 120;
const char* const kDrivers[] = {"x11", "offscreen"};

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

/// The value that a `share` (0..1) of `values` lies at or below; sorts them.
double Percentile(std::vector<double>& values, double share) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    return values[at];
}

/// The match, or with `menu` the first scene, with its progress in memory.
std::unique_ptr<Engine> Launch(bool menu, std::string* error) {
    SimOptions match;
    match.cars = 8;
    match.time = 3600.0f;
    match.assetsDir = WF_ASSETS_DIR;
    // The player's car drives itself, so the camera follows a moving car.
    MatchLaunch launch(match);
    launch.KeepProgressInMemory().WithAutopilot();
    if (menu) launch.AtFirstScene();
    return launch.Open(error);
}

void BM_GameFrame(benchmark::State& state) {
    const char* driver = kDrivers[state.range(0)];
    setenv("SDL_VIDEODRIVER", driver, 1);
    WindowOptions options;
    options.resizable = false;
    options.samples = static_cast<int>(state.range(2));
    options.samplesInSoftware = state.range(3) == 1;
    std::string error;
    auto window = Window::Open(options, &error);
    if (!window) {
        state.SkipWithError(("no " + std::string(driver) + " window: " + error).c_str());
        return;
    }
    Renderer renderer(*window);
    const std::unique_ptr<Engine> launched = Launch(state.range(1) == 1, &error);
    if (!launched) {
        state.SkipWithError(error.c_str());
        return;
    }
    Engine& engine = *launched;
    SceneRenderer picture;
    double engineSeconds = 0.0;
    auto fullFrame = [&] {
        const auto engineBegan = Clock::now();
        engine.Frame(kStep);
        const RenderFrame& built = picture.Build(engine, window->Size(), {});
        engineSeconds += Seconds(engineBegan);
        renderer.Draw(built);
        window->Present();
    };
    for (int i = 0; i < kWarmUpFrames; ++i) fullFrame();
    engineSeconds = 0.0;
    double full = 0.0, bare = 0.0;
    std::vector<double> fullTimes;
    RenderFrame meshesOnly;
    for (auto _ : state) {
        const auto began = Clock::now();
        fullFrame();
        const double fullSeconds = Seconds(began);
        const RenderFrame& drawn = picture.Build(engine, window->Size(), {});
        meshesOnly.camera = drawn.camera;
        meshesOnly.meshes = drawn.meshes;
        meshesOnly.light.shadows = false;
        const auto bareBegan = Clock::now();
        renderer.Draw(meshesOnly);
        window->Present();
        const double bareSeconds = Seconds(bareBegan);
        full += fullSeconds;
        bare += bareSeconds;
        fullTimes.push_back(fullSeconds);
        state.SetIterationTime(fullSeconds);
    }
    const auto frames = static_cast<double>(state.iterations());
    state.SetLabel(window->VideoDriver());
    state.counters["full_fps"] = frames / full;
    state.counters["bare_fps"] = frames / bare;
    state.counters["full_over_bare"] = full / bare;
    state.counters["full_median_ms"] = 1000.0 * Percentile(fullTimes, 0.5);
    state.counters["full_slowest5_ms"] = 1000.0 * Percentile(fullTimes, 0.95);
    state.counters["engine_ms"] = 1000.0 * engineSeconds / frames;
    state.counters["meshes"] = static_cast<double>(meshesOnly.meshes.size());
}

BENCHMARK(BM_GameFrame)
    ->ArgNames({"driver", "menu", "samples", "soft_msaa"})
    ->Args({0, 0, 4, 0})
    ->Args({1, 0, 4, 0})
    ->Args({0, 1, 4, 0})
    ->Args({1, 1, 4, 0})
    ->Args({0, 0, 0, 0})
    ->Args({0, 0, 4, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(4.0);

}  // namespace
}  // namespace wf
