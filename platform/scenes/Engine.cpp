#include "platform/scenes/Engine.h"

#include "platform/audio/AudioOutput.h"
#include "platform/audio/GameAudio.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/ScreenSettings.h"
#include "platform/vehicles/PlayerVehicle.h"
#include "platform/visual/SceneFog.h"
#include "platform/visual/SceneLight.h"

namespace wf {

Engine::Engine(std::string assetsDir) : assetsDir_(std::move(assetsDir)), loader_(assetsDir_) {
    services_.Borrow(*this);
    services_.Install<SavedStore>(std::make_unique<MemoryStore>());
    services_.Emplace<SceneFog>();
    services_.Emplace<SceneLight>();
    services_.Emplace<ScreenSettings>();
    services_.Emplace<GameAudio>();
    services_.Emplace<Random>();
    services_.Emplace<PlayerVehicle>();
    AddSceneSetup([](Scene& scene) {
        scene.Services().Get<SceneFog>() = SceneFog{};
        scene.Services().Get<SceneLight>() = SceneLight{};
    });
}

Engine::~Engine() {
    scene_.reset();
}

bool Engine::OpenNow(const std::string& sceneName, std::string* error) {
    const std::optional<int> index = scenes_.IndexOf(sceneName);
    if (!index) {
        if (error) *error = "no scene named \"" + sceneName + "\" in the scene list";
        return false;
    }
    return Open(*index, error);
}

bool Engine::Open(int buildIndex, std::string* error) {
    const SceneList::Entry* entry = scenes_.At(buildIndex);
    if (!entry) {
        if (error) *error = "no scene with build index " + std::to_string(buildIndex);
        return false;
    }
    const std::string file = entry->file;
    return Replace(
        entry->name, buildIndex, [&](Scene& s) { return loader_.Build(s, file); }, error);
}

bool Engine::OpenDocument(const std::string& sceneName, const nlohmann::json& document,
                          std::string* error) {
    return Replace(
        sceneName, scenes_.IndexOf(sceneName).value_or(-1),
        [&](Scene& s) { return loader_.BuildJson(s, document, sceneName); }, error);
}

bool Engine::Replace(const std::string& sceneName, int buildIndex,
                     const std::function<BuiltScene(Scene&)>& build, std::string* error) {
    auto next = std::make_unique<Scene>(sceneName, clock_);
    next->SetServices(services_);
    next->SetBuildIndex(buildIndex);
    for (const auto& setup : setups_) setup(*next);
    BuiltScene built;
    try {
        built = build(*next);
    } catch (const SceneLoadError& e) {
        if (error) *error = e.what();
        return false;
    }
    // The old scene goes before the new one is shown: its teardown hooks must not see the new
    // scene, and the new components must find the class-wide instances free.
    scene_.reset();
    scene_ = std::move(next);
    built.Show();
    coverShown_ = false;
    for (const auto& opened : opened_) opened(*scene_);
    return true;
}

void Engine::RequestLoad(const std::string& sceneName) {
    const std::optional<int> index = scenes_.IndexOf(sceneName);
    if (!index) {
        Log::Line("Scene \"" + sceneName +
                  "\" is not in the scene list; staying in the current scene");
        return;
    }
    pending_ = *index;
}

void Engine::RequestLoad(int buildIndex) {
    if (!scenes_.At(buildIndex)) {
        Log::Line("No scene has build index " + std::to_string(buildIndex) +
                  "; staying in the current scene");
        return;
    }
    pending_ = buildIndex;
}

void Engine::LoadBehindCover(const std::string& sceneName) {
    if (!scenes_.IndexOf(sceneName)) {
        RequestLoad(sceneName);
        return;
    }
    coverShown_ = true;
    RequestLoad(sceneName);
}

// One frame, in this order (Lifecycle.h says which component hooks each phase calls):
//
//  1. Input: the window's poll, its pointer presses (which run button operations) and its
//     input script. Headless runs have no input phase: the autopilot is a component. The clock
//     still reads the times of the frame last drawn, the one the player acted on.
//  2. Clock and physics: the clock takes the frame's wall time (capped) and its game time (wall
//     time x time scale) fills an accumulator; for each whole fixed step it holds (at most a
//     few): the components' physics-step hooks, one world step, then that step's contacts and
//     trigger entries.
//  3. Component frames: for each live component in creation order, its first run once, then
//     its frame hook.
//  4. Scheduler: delayed named calls and timed routines that are due, each on the clock it
//     asked for.
//  5. Tweens advance, each on its own clock.
//  6. Late frame: cameras and followers, after everything that moves things has moved them.
//  7. Render: the window draws the scene and the interface. It comes before the removals and
//     the scene switch so that a pending load shows its cover while the next scene is built.
//  8. Sound: a silent output moves its voices on by this frame's real time, the clock a sound
//     device plays by; a device moves them on by itself.
//  9. End of frame: the objects marked for destruction go (their teardown hooks run, their
//     delayed calls, routines and tweens go with them), then the scene switches if a load
//     was asked for.
void Engine::Frame(float realSeconds) {
    PollInput();
    clock_.BeginFrame(realSeconds);
    StepPhysics();
    RunComponentFrames();
    RunScheduler();
    AdvanceTweens();
    RunLateFrame();
    Render();
    MoveSoundOn();
    RemoveDestroyed();
    SwitchSceneIfAsked();
}

void Engine::PollInput() {
    if (frameHooks_.pollInput) frameHooks_.pollInput();
}

void Engine::StepPhysics() {
    if (!scene_) return;
    const int steps = clock_.TakeFixedSteps();
    for (int i = 0; i < steps; ++i) {
        scene_->RunPhysicsStep(GameClock::kFixedStep);
        ++physicsSteps_;
    }
}

void Engine::RunComponentFrames() {
    if (scene_) scene_->RunFrame();
}

void Engine::RunScheduler() {
    if (scene_) scene_->GetScheduler().Tick();
}

void Engine::AdvanceTweens() {
    if (scene_) scene_->Tweens().Tick(clock_);
}

void Engine::RunLateFrame() {
    if (scene_) scene_->RunLateFrame();
}

void Engine::Render() {
    if (frameHooks_.render) frameHooks_.render();
}

void Engine::MoveSoundOn() {
    if (AudioOutput* audio = services_.Get<GameAudio>().Output())
        audio->Update(clock_.RealFrameTime());
}

void Engine::RemoveDestroyed() {
    if (scene_) scene_->RemoveDestroyed();
}

void Engine::SwitchSceneIfAsked() {
    if (!pending_) return;
    const int index = *pending_;
    pending_.reset();
    std::string error;
    if (!Open(index, &error)) {
        Log::Line("Scene load failed: " + error);
        coverShown_ = false;
    }
}

}  // namespace wf
