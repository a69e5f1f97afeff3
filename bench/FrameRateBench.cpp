// Frames per second of the game at 1280 x 720, in a match with 8 cars and in the main menu (the
// first scene of the list), on software GL, through SDL's X11 driver (run it under xvfb-run) and
// through its offscreen driver, with 4x multisampling asked for (which software GL declines), once
// without, and once with it forced on software GL as well (the picture as it was). Each iteration
// times a full frame (the engine's frame, the scene turned into a picture with its interface,
// effects, shadows and fog, drawn and shown) and then a bare draw of the same meshes from the same
// camera (no shadows, fog, sky, effects or interface), so "full_over_bare" compares the two in one
// run. "full_median_ms" and "full_slowest5_ms" are the median full frame and the frame that only
// the slowest 5 % of frames exceed; "engine_ms" is the engine's frame and the building of the
// picture, the part of the full frame that is not drawing; "triangles" what a full frame drew on
// average; "kept_redraws" how many of the full frames drew the still casters' shadow map again.
// BM_MatchLevelsOfDetail times a match of 16 cars asked for (as many as the arena's spawn
// points take: "cars" counts them) through the X11 driver, with the cars' levels of detail chosen
// by distance (lod:1) and with every car at its finest level (lod:0).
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
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenes/Engine.h"
#include "platform/vehicles/DrivableCar.h"

namespace wf {
namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 1.0f / 60.0f;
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

/// The match of `cars`, or with `menu` the first scene, with its progress in memory.
std::unique_ptr<Engine> Launch(bool menu, int cars, std::string* error) {
    SimOptions match;
    match.cars = cars;
    match.time = 3600.0f;
    match.assetsDir = WF_ASSETS_DIR;
    // The player's car drives itself, so the camera follows a moving car.
    MatchLaunch launch(match);
    launch.KeepProgressInMemory().WithAutopilot();
    if (menu) launch.AtFirstScene();
    return launch.Open(error);
}

int CarsIn(const SceneObject& object) {
    int cars = object.Get<DrivableCar>() && object.ActiveInHierarchy() ? 1 : 0;
    for (const SceneObject* child : object.Children()) cars += CarsIn(*child);
    return cars;
}

struct FrameCase {
    const char* driver = "x11";
    int samples = 4;
    /// Multisample on software GL too, as the picture was drawn before it was turned off there.
    bool samplesInSoftware = false;
    bool menu = false;
    int cars = 8;
    /// Ten seconds: the computer drivers first move five seconds in, and a frame rate taken while
    /// they stand still would flatter the shadows kept for still casters.
    int warmUpFrames = 600;
    SceneViewOptions view;
};

void TimeFrames(benchmark::State& state, const FrameCase& c) {
    const char* driver = c.driver;
    setenv("SDL_VIDEODRIVER", driver, 1);
    WindowOptions options;
    options.resizable = false;
    options.samples = c.samples;
    options.samplesInSoftware = c.samplesInSoftware;
    std::string error;
    auto window = Window::Open(options, &error);
    if (!window) {
        state.SkipWithError(("no " + std::string(driver) + " window: " + error).c_str());
        return;
    }
    Renderer renderer(*window);
    const std::unique_ptr<Engine> launched = Launch(c.menu, c.cars, &error);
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
        const RenderFrame& built = picture.Build(engine, window->Size(), c.view);
        engineSeconds += Seconds(engineBegan);
        renderer.Draw(built);
        window->Present();
    };
    for (int i = 0; i < c.warmUpFrames; ++i) fullFrame();
    engineSeconds = 0.0;
    double full = 0.0, bare = 0.0, triangles = 0.0, keptRedraws = 0.0;
    std::vector<double> fullTimes;
    RenderFrame meshesOnly;
    for (auto _ : state) {
        const auto began = Clock::now();
        fullFrame();
        const double fullSeconds = Seconds(began);
        triangles += static_cast<double>(renderer.LastStats().triangles);
        keptRedraws += renderer.LastStats().keptShadowRedraws;
        const RenderFrame& drawn = picture.Build(engine, window->Size(), c.view);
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
    state.counters["triangles"] = triangles / frames;
    state.counters["kept_redraws"] = keptRedraws;
    state.counters["cars"] = 0.0;
    for (const SceneObject* root : engine.ActiveScene()->Roots())
        state.counters["cars"] += static_cast<double>(CarsIn(*root));
}

void BM_GameFrame(benchmark::State& state) {
    FrameCase c;
    c.driver = kDrivers[state.range(0)];
    c.menu = state.range(1) == 1;
    c.samples = static_cast<int>(state.range(2));
    c.samplesInSoftware = state.range(3) == 1;
    TimeFrames(state, c);
}

void BM_MatchLevelsOfDetail(benchmark::State& state) {
    FrameCase c;
    c.driver = "x11";
    c.cars = 16;
    c.view.levelsOfDetail = state.range(0) == 1;
    // Two seconds in, the cars still stand spread over their spawn points, at every distance;
    // by ten seconds they have met in a crowd, all near enough for their finest level.
    c.warmUpFrames = 120;
    TimeFrames(state, c);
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

BENCHMARK(BM_MatchLevelsOfDetail)
    ->ArgNames({"lod"})
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(4.0);

}  // namespace
}  // namespace wf
