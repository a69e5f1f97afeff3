// Frames per second of the game at 1280 x 720, in a match with 8 cars and in the main menu (the
// first scene of the list), on software GL, through SDL's X11 driver (run it under xvfb-run) and
// through its offscreen driver. Each iteration times a full
// frame (the engine's frame, the scene turned into a picture with its interface, effects,
// shadows and fog, drawn and shown) and then a bare draw of the same meshes from the same
// camera (no shadows, fog, effects or interface), so "full_over_bare" compares the two in one run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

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
    auto fullFrame = [&] {
        engine.Frame(kStep);
        renderer.Draw(picture.Build(engine, window->Size(), {}));
        window->Present();
    };
    for (int i = 0; i < kWarmUpFrames; ++i) fullFrame();
    double full = 0.0, bare = 0.0;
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
        state.SetIterationTime(fullSeconds);
    }
    const auto frames = static_cast<double>(state.iterations());
    state.SetLabel(window->VideoDriver());
    state.counters["full_fps"] = frames / full;
    state.counters["bare_fps"] = frames / bare;
    state.counters["full_over_bare"] = full / bare;
    state.counters["meshes"] = static_cast<double>(meshesOnly.meshes.size());
}

BENCHMARK(BM_GameFrame)
    ->ArgNames({"driver", "menu"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(4.0);

}  // namespace
}  // namespace wf
