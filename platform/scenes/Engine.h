#pragma once

#include <functional>
#include <future>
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
class SceneObject;

/// The running game: the clock, the scene list, the one open scene, the frame loop and the
/// services every scene reaches through Scene::Services(). The engine registers its own (itself,
/// an in-memory saved store, fog, screen settings, audio and volume, the game's random numbers
/// the player-vehicle slot and the link opener); whoever builds it adds the rest. Scene loads
/// asked for during a frame happen at its end, or in the background while frames go on.
///
/// A load reads and parses the scene's files on a thread of its own: that touches nothing but
/// the files, so it can overlap the frames. Building the objects runs the components' code and
/// touches the scene, the services and class-wide instances that every hook reads without a
/// lock, so it stays on the main thread, at the end of a frame.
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
    SceneLoader& Loader() { return loader_; }
    Scene* ActiveScene() const { return scene_.get(); }
    ServiceTable& Services() { return services_; }
    const ServiceTable& Services() const { return services_; }

    /// Opens a scene at once (start-up). False with a message when it cannot be loaded.
    bool OpenNow(const std::string& sceneName, std::string* error);
    /// Opens the first scene of the list (build index 0) at once: how a window run starts.
    bool OpenFirst(std::string* error);
    /// Opens a scene built from a document in memory (tools and test fixtures), at once.
    bool OpenDocument(const std::string& sceneName, const nlohmann::json& document,
                      std::string* error);
    /// Switches to a scene at the end of this frame. A name not in the list is logged and the
    /// current scene stays; so does a scene that fails to load (logged at the end of the frame).
    /// A load asked for while another is under way replaces it.
    void RequestLoad(const std::string& sceneName);
    void RequestLoad(int buildIndex);
    /// Reads the scene's files while frames go on, then switches at the end of the first frame
    /// that finds them read (but see SetWaitForLoads). Otherwise as RequestLoad.
    void LoadInBackground(const std::string& sceneName);
    void LoadInBackground(int buildIndex);
    /// The loading-screen loader: a cover is shown until the named scene, loaded in the
    /// background, has replaced this one.
    void LoadBehindCover(const std::string& sceneName);
    bool CoverShown() const { return coverShown_; }
    /// A load has been asked for and has not switched yet.
    bool LoadPending() const { return pending_.has_value(); }
    /// True (the default): the end of the frame that asked for a background load waits for its
    /// files, so headless runs and tests switch on a known frame and replay alike. The window
    /// run sets false, so that its frames (and the loading cover) go on while files are read.
    void SetWaitForLoads(bool wait) { waitForLoads_ = wait; }

    /// A kept object (Scene::KeepAcrossLoads) of this name, in an earlier scene or the open
    /// one, or nullptr.
    SceneObject* FindKept(const std::string& objectName) const;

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
    using FilesRead = std::future<std::shared_ptr<const SceneFiles>>;
    struct PendingLoad {
        int buildIndex = 0;
        bool background = false;
        FilesRead files;
    };

    bool Open(int buildIndex, std::string* error);
    void StartLoad(int buildIndex, bool background);
    std::optional<int> ListedIndex(const std::string& sceneName) const;
    bool ListedIndex(int buildIndex) const;
    /// Every scene whose objects get frames: the earlier scenes that hold kept objects, in the
    /// order they were left, then the open one.
    template <typename Visit>
    void ForEachLiveScene(Visit visit);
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
    // Earlier scenes emptied of all but their kept objects; they go once nothing is left in them.
    std::vector<std::unique_ptr<Scene>> keptScenes_;
    std::unique_ptr<Scene> scene_;
    // After the loader: a read under way uses it, and a future waits for its read as it goes.
    std::optional<PendingLoad> pending_;
    std::vector<FilesRead> superseded_;
    bool waitForLoads_ = true;
    bool coverShown_ = false;
    std::vector<std::function<void(Scene&)>> setups_;
    std::vector<std::function<void(Scene&)>> opened_;
    FrameHooks frameHooks_;
    long long physicsSteps_ = 0;
    bool quitRequested_ = false;
};

}  // namespace wf
