// One match world of 8, 32 and 128 computer-driven cars (Free For All, so every car fights):
// the full game step (rules, drivers, navigation, scheduler, tweens, contact delivery and the
// physics) against the bare physics step of the same bodies and forces, measured in the same
// run. Counters: game_over_physics is (whole step) / (time inside the physics world's step).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "battle/FFAManager.h"
#include "bench/BenchMatch.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenes/Engine.h"
#include "platform/vehicles/CarDesc.h"
#include "platform/vehicles/RaycastCar.h"

namespace wf {
namespace {

constexpr float kStep = 1.0f / 60.0f;

Vec3 GridSpot(int i) {
    const int perRow = 12;
    const int row = i / perRow;
    return {-44.0f + 8.0f * static_cast<float>(i % perRow), 0.8f,
            -40.0f + 8.0f * static_cast<float>(row)};
}

/// Opens the shipped match scene as Free For All with `cars` opponents on a grid.
std::unique_ptr<Engine> OpenMatch(int cars) {
    auto engine = OpenBenchMatch("FreeForAll", cars - 1);
    if (!engine) return nullptr;
    Scene& scene = *engine->ActiveScene();
    auto* manager = scene.FindByPath("/FreeForAll")->Get<FFAManager>();
    manager->enemyTeamSpawnPosition.clear();
    for (int i = 0; i < cars; ++i) {
        SceneObject& point = scene.CreateObject("BenchSpawn" + std::to_string(i));
        point.placement.localPosition = GridSpot(i);
        manager->enemyTeamSpawnPosition.emplace_back(&point);
    }
    for (int i = 0; i < 120; ++i) engine->Frame(kStep);  // settle, let targets be chosen
    return engine;
}

void BM_FullGameStep(benchmark::State& state) {
    auto engine = OpenMatch(static_cast<int>(state.range(0)));
    if (!engine) {
        state.SkipWithError("match scene did not open");
        return;
    }
    PhysicsScene& physics = *PhysicsScene::Of(*engine->ActiveScene());
    const double physicsBefore = physics.SecondsInWorldStep();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) engine->Frame(kStep);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double inPhysics = physics.SecondsInWorldStep() - physicsBefore;
    state.counters["game_over_physics"] = inPhysics > 0 ? wall / inPhysics : 0.0;
    state.counters["physics_us_per_step"] =
        inPhysics * 1e6 / static_cast<double>(state.iterations());
    state.counters["rest_us_per_step"] =
        (wall - inPhysics) * 1e6 / static_cast<double>(state.iterations());
}

/// The same number of cars of the same build on the same floor, driven by fixed controls with
/// no game at all: what the physics alone costs.
void BM_BarePhysicsStep(benchmark::State& state) {
    PhysicsWorld world;
    BodyDesc floor;
    floor.boxes.push_back({{60.0f, 0.5f, 60.0f}, {0.0f, -0.5f, 0.0f}});
    world.CreateBody(floor);
    std::vector<std::unique_ptr<RaycastCar>> cars;
    for (int i = 0; i < state.range(0); ++i) {
        cars.push_back(
            std::make_unique<RaycastCar>(world, CarDesc{}, GridSpot(i), Quat{1, 0, 0, 0}));
        cars.back()->SetControls(0.6f, (i % 3 - 1) * 0.3f, 0.0f);
    }
    for (int i = 0; i < 120; ++i) {
        for (auto& c : cars) c->BeforeStep(kStep);
        world.Step(kStep);
    }
    for (auto _ : state) {
        for (auto& c : cars) c->BeforeStep(kStep);
        world.Step(kStep);
    }
}

BENCHMARK(BM_BarePhysicsStep)->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);
// The match moves on with every step: a fixed count measures the same 30 s of it in every run.
BENCHMARK(BM_FullGameStep)
    ->Arg(8)
    ->Arg(32)
    ->Arg(128)
    ->Iterations(1800)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace wf
