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

namespace wf {

Engine::Engine(std::string assetsDir) : assetsDir_(std::move(assetsDir)), loader_(assetsDir_) {
    services_.Borrow(*this);
    services_.Install<SavedStore>(std::make_unique<MemoryStore>());
    services_.Emplace<SceneFog>();
    services_.Emplace<ScreenSettings>();
    services_.Emplace<GameAudio>();
    services_.Emplace<Random>();
    services_.Emplace<PlayerVehicle>();
    AddSceneSetup([](Scene& scene) { scene.Services().Get<SceneFog>() = SceneFog{}; });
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
    if (opened_) opened_(*scene_);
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

void Engine::Frame(float realSeconds) {
    clock_.BeginFrame(realSeconds);
    if (AudioOutput* audio = services_.Get<GameAudio>().Output())
        audio->Update(clock_.RealFrameTime());
    if (scene_) {
        const int steps = clock_.TakeFixedSteps();
        for (int i = 0; i < steps; ++i) {
            scene_->RunPhysicsStep(GameClock::kFixedStep);
            ++physicsSteps_;
        }
        scene_->RunFrame();
        scene_->GetScheduler().Tick();
        scene_->Tweens().Tick(clock_);
        scene_->RunLateFrame();
        scene_->EndFrame();
    }
    if (pending_) {
        const int index = *pending_;
        pending_.reset();
        std::string error;
        if (!Open(index, &error)) {
            Log::Line("Scene load failed: " + error);
            coverShown_ = false;
        }
    }
}

}  // namespace wf
