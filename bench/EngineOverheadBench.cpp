// Per-frame cost of the engine's own machinery, per component: the frame pass, the scheduler and
// the tweens, at 8 and at 1,000 components. The baseline is a bare loop of virtual calls over
// the same number of objects, measured in the same run, so the figures read as ratios.
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/MatchLaunch.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenes/Engine.h"
#include "platform/tween/Tweener.h"

namespace wf {
namespace {

// The measured component does the same work per frame as Bare, one float addition, so what it
// costs beyond the bare loop is the engine's machinery.
class Spinner : public Component {
  public:
    float angle = 0.0f;
    static void Describe(ComponentInfoBuilder<Spinner>& d) {
        d.Name("Spinner");
        d.Operation("Again", &Spinner::Again);
    }
    // Asks for itself again by the name given in Describe, so the two strings must match. 0.05 s
    // is about three frames at 1/60 s.
    void Again() { After(0.05f, "Again"); }

  protected:
    void OnFrame() override { angle += 0.01f; }
};

struct BareBase {
    virtual ~BareBase() = default;
    virtual void Frame() = 0;
};
struct Bare final : BareBase {
    float angle = 0.0f;
    void Frame() override { angle += 0.01f; }
};

void BM_BareVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<BareBase>> items;
    items.reserve(static_cast<std::size_t>(state.range(0)));
    for (int i = 0; i < state.range(0); ++i) items.push_back(std::make_unique<Bare>());
    for (auto _ : state) {
        for (auto& item : items) item->Frame();
        // Makes the compiler treat the written angles as observed, so it cannot drop the
        // additions.
        benchmark::ClobberMemory();
    }
    // The rate divides component frames by elapsed seconds and the inversion turns that into
    // seconds per component: 8,000 component frames in 40 µs give 5e-9 s, or 5 ns.
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

enum Load { kDispatch, kScheduler, kTweens };

// Opening the engine and filling the scene happen before the timed loop, so only Frame calls are
// measured.
void RunEngineFrames(benchmark::State& state, Load load) {
    SimOptions options;
    options.assetsDir = WF_ASSETS_DIR;
    std::string error;
    const std::unique_ptr<Engine> engine =
        MatchLaunch(options).KeepProgressInMemory().Prepare(&error);
    if (!engine) {
        state.SkipWithError(error.c_str());
        return;
    }
    ComponentRegistry::Register<Spinner>();
    engine->OpenDocument("Bench", {{"objects", nlohmann::json::array()}}, &error);
    Scene& scene = *engine->ActiveScene();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        SceneObject& o = scene.CreateObject("O" + std::to_string(i));
        // Every load carries the spinners, so the scheduler and tween figures include the plain
        // frame pass; compare them with BM_FrameDispatch to see what each adds.
        auto* s = o.Add<Spinner>();
        // One call by hand starts the chain; each run of Again then schedules the next.
        if (load == kScheduler) s->Again();
        if (load == kTweens) {
            TweenSpec spec;
            spec.target = &o;
            spec.property = Tweener::LocalScale();
            spec.to = TweenValue(2.0f);
            spec.duration = 1.0f;
            // Over a billion one-second loops, so no tween finishes while frames are being timed.
            spec.loops = 1 << 30;
            spec.pingPong = true;
            scene.Tweens().Start(std::move(spec));
        }
    }
    for (auto _ : state) engine->Frame(1.0f / 60.0f);
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FrameDispatch(benchmark::State& state) {
    RunEngineFrames(state, kDispatch);
}
void BM_FrameWithScheduler(benchmark::State& state) {
    RunEngineFrames(state, kScheduler);
}
void BM_FrameWithTweens(benchmark::State& state) {
    RunEngineFrames(state, kTweens);
}

BENCHMARK(BM_BareVirtualLoop)->Arg(8)->Arg(1000);
BENCHMARK(BM_FrameDispatch)->Arg(8)->Arg(1000);
BENCHMARK(BM_FrameWithScheduler)->Arg(8)->Arg(1000);
BENCHMARK(BM_FrameWithTweens)->Arg(8)->Arg(1000);

}  // namespace
}  // namespace wf
