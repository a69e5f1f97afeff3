#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/ServiceTable.h"
#include "platform/scenes/SceneList.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/time/GameClock.h"

namespace wf {

class Scene;

/// The running game: the clock, the scene list, the one open scene, the frame loop and the
/// services every scene reaches through Scene::Services(). The engine registers its own (itself,
/// an in-memory saved store, fog, screen settings, audio and volume, the game's random numbers
/// and the player-vehicle slot); whoever builds it adds the rest. Scene loads asked for during
/// a frame happen at its end.
class Engine {
  public:
    /// What a window adds to each frame; headless runs leave both empty. See Frame for when
    /// each runs.
    struct FrameHooks {
        /// Reads the window (and an input script) and hands it to the interface and the
        /// player's car; button operations pressed here run here.
        std::function<void()> pollInput;
        /// Draws the open scene and its interface, or the cover while a load is pending.
        std::function<void()> render;
    };

    explicit Engine(std::string assetsDir);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    GameClock& Clock() { return clock_; }
    SceneList& Scenes() { return scenes_; }
    const SceneLoader& Loader() const { return loader_; }
    Scene* ActiveScene() const { return scene_.get(); }
    ServiceTable& Services() { return services_; }
    const ServiceTable& Services() const { return services_; }

    /// Opens a scene at once (start-up). False with a message when it cannot be loaded.
    bool OpenNow(const std::string& sceneName, std::string* error);
    /// Opens a scene built from a document in memory (tools and test fixtures), at once.
    bool OpenDocument(const std::string& sceneName, const nlohmann::json& document,
                      std::string* error);
    /// Switches to a scene at the end of this frame. A name not in the list is logged and the
    /// current scene stays.
    void RequestLoad(const std::string& sceneName);
    void RequestLoad(int buildIndex);
    /// The loading-screen loader: a cover is shown until the named scene has replaced this one.
    void LoadBehindCover(const std::string& sceneName);
    bool CoverShown() const { return coverShown_; }

    /// One frame that took `realSeconds` of wall time; the order of its phases is written at
    /// its definition.
    void Frame(float realSeconds);
    /// Installs the window's phases of each frame (the window runner; tests that stand in for it).
    void SetFrameHooks(FrameHooks hooks) { frameHooks_ = std::move(hooks); }

    /// Adds a step that runs, in the order added, when a scene's objects are about to be built
    /// (physics attaches itself here; test fixtures add their templates).
    void AddSceneSetup(std::function<void(Scene&)> setup) { setups_.push_back(std::move(setup)); }
    /// Adds a step that runs, in the order added, after a scene has been built and shown and
    /// before its first frame (the game builds the arena's navigation here; a window resets its
    /// per-scene state).
    void AddSceneOpened(std::function<void(Scene&)> opened) {
        opened_.push_back(std::move(opened));
    }

    /// Fixed physics steps run since the engine started.
    long long PhysicsSteps() const { return physicsSteps_; }

    /// Asks the application to end after this frame (the exit dialog's yes); the window run
    /// stops there.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

  private:
    bool Open(int buildIndex, std::string* error);
    /// Builds a new scene with `build`, then replaces the open one with it.
    bool Replace(const std::string& sceneName, int buildIndex,
                 const std::function<BuiltScene(Scene&)>& build, std::string* error);

    // The phases of Frame, in the order it runs them.
    void PollInput();
    void StepPhysics();
    void RunComponentFrames();
    void RunScheduler();
    void AdvanceTweens();
    void RunLateFrame();
    void Render();
    void MoveSoundOn();
    void RemoveDestroyed();
    void SwitchSceneIfAsked();

    // First in, last out: the open scene's teardown hooks still reach the services.
    ServiceTable services_;
    std::string assetsDir_;
    GameClock clock_;
    SceneList scenes_;
    SceneLoader loader_;
    std::unique_ptr<Scene> scene_;
    std::optional<int> pending_;
    bool coverShown_ = false;
    std::vector<std::function<void(Scene&)>> setups_;
    std::vector<std::function<void(Scene&)>> opened_;
    FrameHooks frameHooks_;
    long long physicsSteps_ = 0;
    bool quitRequested_ = false;
};

}  // namespace wf
