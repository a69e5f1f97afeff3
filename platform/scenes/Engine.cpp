#include "platform/scenes/Engine.h"

#include "platform/audio/AudioOutput.h"
#include "platform/audio/GameAudio.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/CursorState.h"
#include "platform/input/InputAxes.h"
#include "platform/input/VirtualAxes.h"
#include "platform/models/ModelLibrary.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/LinkOpener.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/ScreenSettings.h"
#include "platform/vehicles/CameraShake.h"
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
    services_.Emplace<CameraShake>();
    services_.Emplace<LinkOpener>();
    services_.Emplace<ModelLibrary>(assetsDir_ + "/models");
    services_.Emplace<InputAxes>();
    services_.Emplace<VirtualAxes>();
    services_.Emplace<CursorState>();
    AddSceneSetup([](Scene& scene) {
        scene.Services().Get<SceneFog>() = SceneFog{};
        scene.Services().Get<SceneLight>() = SceneLight{};
    });
}

Engine::~Engine() {
    scene_.reset();
    keptScenes_.clear();
}

bool Engine::OpenFirst(std::string* error) {
    return Open(0, error);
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
    std::shared_ptr<const SceneFiles> files;
    try {
        files = loader_.Read(entry->file);
    } catch (const SceneLoadError& e) {
        if (error) *error = e.what();
        return false;
    }
    return Replace(
        entry->name, buildIndex, [&](Scene& s) { return loader_.Build(s, *files); }, error);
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
    // Building runs no hook, so whatever goes wrong in it leaves only the unshown scene to drop.
    try {
        built = build(*next);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
    // The old scene goes before the new one is shown: its teardown hooks must not see the new
    // scene, and the new components must find the class-wide instances free. What it keeps
    // across loads stays up, never hidden, and is there for the new components to find.
    if (scene_ && scene_->UnloadAllButKept()) keptScenes_.push_back(std::move(scene_));
    scene_ = std::move(next);
    built.Show();
    coverShown_ = false;
    for (const auto& opened : opened_) opened(*scene_);
    return true;
}

std::optional<int> Engine::ListedIndex(const std::string& sceneName) const {
    const std::optional<int> index = scenes_.IndexOf(sceneName);
    if (!index)
        Log::Line("Scene \"" + sceneName +
                  "\" is not in the scene list; staying in the current scene");
    return index;
}

bool Engine::ListedIndex(int buildIndex) const {
    if (scenes_.At(buildIndex)) return true;
    Log::Line("No scene has build index " + std::to_string(buildIndex) +
              "; staying in the current scene");
    return false;
}

void Engine::StartLoad(int buildIndex, bool background) {
    // A read already under way cannot be stopped; it finishes on its own and is dropped.
    if (pending_) superseded_.push_back(std::move(pending_->files));
    const std::string file = scenes_.At(buildIndex)->file;
    pending_ =
        PendingLoad{buildIndex, background,
                    std::async(std::launch::async, [this, file] { return loader_.Read(file); })};
}

void Engine::RequestLoad(const std::string& sceneName) {
    if (const std::optional<int> index = ListedIndex(sceneName)) StartLoad(*index, false);
}

void Engine::RequestLoad(int buildIndex) {
    if (ListedIndex(buildIndex)) StartLoad(buildIndex, false);
}

void Engine::LoadInBackground(const std::string& sceneName) {
    if (const std::optional<int> index = ListedIndex(sceneName)) StartLoad(*index, true);
}

void Engine::LoadInBackground(int buildIndex) {
    if (ListedIndex(buildIndex)) StartLoad(buildIndex, true);
}

void Engine::LoadBehindCover(const std::string& sceneName) {
    if (!ListedIndex(sceneName)) return;
    coverShown_ = true;
    LoadInBackground(sceneName);
}

SceneObject* Engine::FindKept(const std::string& objectName) const {
    const auto keptIn = [&objectName](const Scene& scene) -> SceneObject* {
        for (SceneObject* root : scene.Roots()) {
            if (root->KeptAcrossLoads() && !root->IsDestroying() && root->name == objectName)
                return root;
        }
        return nullptr;
    };
    for (const auto& scene : keptScenes_) {
        if (SceneObject* found = keptIn(*scene)) return found;
    }
    return scene_ ? keptIn(*scene_) : nullptr;
}

template <typename Visit>
void Engine::ForEachLiveScene(Visit visit) {
    for (const auto& scene : keptScenes_) visit(*scene);
    if (scene_) visit(*scene_);
}

// One frame, in this order (Lifecycle.h says which component hooks each phase calls). Objects
// kept across loads stay in the scene they were made in; in every phase below that scene's
// objects have their turn before the open scene's, as they were made before them.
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
//     delayed calls, routines and tweens go with them; an earlier scene left with nothing kept
//     goes too), then the scene switches if a load was asked for and its files are read: a
//     plain load (and, while the engine waits for loads, a background one) waits for them
//     here, a background one otherwise switches at the end of a later frame.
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
        ForEachLiveScene([](Scene& scene) { scene.RunPhysicsStep(GameClock::kFixedStep); });
        ++physicsSteps_;
    }
}

void Engine::RunComponentFrames() {
    ForEachLiveScene([](Scene& scene) { scene.RunFrame(); });
}

void Engine::RunScheduler() {
    ForEachLiveScene([](Scene& scene) { scene.GetScheduler().Tick(); });
}

void Engine::AdvanceTweens() {
    ForEachLiveScene([this](Scene& scene) { scene.Tweens().Tick(clock_); });
}

void Engine::RunLateFrame() {
    ForEachLiveScene([](Scene& scene) { scene.RunLateFrame(); });
}

void Engine::Render() {
    if (frameHooks_.render) frameHooks_.render();
}

void Engine::MoveSoundOn() {
    if (AudioOutput* audio = services_.Get<GameAudio>().Output())
        audio->Update(clock_.RealFrameTime());
}

void Engine::RemoveDestroyed() {
    ForEachLiveScene([](Scene& scene) { scene.RemoveDestroyed(); });
    std::erase_if(keptScenes_, [](const std::unique_ptr<Scene>& s) { return s->Roots().empty(); });
}

void Engine::SwitchSceneIfAsked() {
    std::erase_if(superseded_, [](const FilesRead& f) {
        return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    if (!pending_) return;
    const bool waits = !pending_->background || waitForLoads_;
    if (!waits && pending_->files.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    PendingLoad load = std::move(*pending_);
    pending_.reset();
    const SceneList::Entry* entry = scenes_.At(load.buildIndex);
    std::string error =
        "the scene list no longer has build index " + std::to_string(load.buildIndex);
    bool opened = false;
    try {
        const std::shared_ptr<const SceneFiles> files = load.files.get();
        opened = entry && Replace(
                              entry->name, load.buildIndex,
                              [&](Scene& s) { return loader_.Build(s, *files); }, &error);
    } catch (const SceneLoadError& e) {
        error = e.what();
    }
    if (!opened) {
        Log::Line("Scene load failed: " + error);
        coverShown_ = false;
    }
}

}  // namespace wf
