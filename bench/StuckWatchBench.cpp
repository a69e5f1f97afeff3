// The headless runner's stuck watch in a Death Match of 8 cars with 0, 500 and 5,000 wrecks
// left in the arena, as a long match leaves them. Counter watch_over_frame is one watch sample
// over one full game frame of the same scene in the same run: it should stay flat as wrecks pile
// up, since the watch looks at the cars and not at the scene.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/StuckWatch.h"
#include "bench/BenchMatch.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenes/Engine.h"
#include "platform/vehicles/PlayerVehicle.h"

namespace wf {
namespace {

constexpr float kStep = 1.0f / 60.0f;

std::unique_ptr<Engine> OpenMatchWithWrecks(int wrecks) {
    auto engine = OpenBenchMatch("DeathMatch", 8);
    if (!engine) return nullptr;
    Scene& scene = *engine->ActiveScene();
    const SceneObject* wreck = scene.FindTemplate("RavagerWreck");
    if (!wreck) return nullptr;
    for (int i = 0; i < wrecks; ++i) {
        const Vec3 spot{-45.0f + static_cast<float>(i % 90), 0.5f,
                        -45.0f + static_cast<float>((i / 90) % 90)};
        scene.Clone(*wreck, spot, Quat{1.0f, 0.0f, 0.0f, 0.0f});
    }
    for (int i = 0; i < 60; ++i) engine->Frame(kStep);
    return engine;
}

void BM_StuckWatchSample(benchmark::State& state) {
    auto engine = OpenMatchWithWrecks(static_cast<int>(state.range(0)));
    if (!engine) {
        state.SkipWithError("match scene did not open");
        return;
    }
    const auto frameStart = std::chrono::steady_clock::now();
    constexpr int kFrames = 120;
    for (int i = 0; i < kFrames; ++i) engine->Frame(kStep);
    const double frameSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count() /
        kFrames;
    StuckWatch watch(engine->Services().Get<PlayerVehicle>());
    double now = engine->Clock().Time();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        now += kStep;
        watch.Sample(now);
    }
    const double sampleSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(state.iterations());
    state.counters["watch_over_frame"] = sampleSeconds / frameSeconds;
    benchmark::DoNotOptimize(watch.LongestSeconds());
}
BENCHMARK(BM_StuckWatchSample)->Arg(0)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace wf
