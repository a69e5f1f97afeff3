/*
 * Plays the game in a window in real time and can record screenshots, figures and an interface
 * dump on the way. Run creates a Session, which OpenWindow and then OpenGame fill, and its loop
 * hands the engine the wall time since the previous frame. The engine calls back into the session
 * through the hooks set in OpenGame: PollInput for input and Render for the picture. SceneOpened
 * resets what was remembered about the previous scene. Both hooks can clear `running`, which ends
 * the loop after the current frame; the reports come last, while the session still exists.
 */
#include "app/WindowRunner.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CameraFigures.h"
#include "app/InputScript.h"
#include "app/LookInputFeed.h"
#include "app/MatchLaunch.h"
#include "app/OutcomeReport.h"
#include "app/UiDump.h"
#include "cameras/FreeFlyToggle.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/GameAudio.h"
#include "platform/audio/sdl/SdlAudioOutput.h"
#include "platform/core/Log.h"
#include "platform/input/InputState.h"
#include "platform/input/PlayerControls.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Window.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenes/Engine.h"
#include "platform/store/SavedStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenSettings.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiPointer.h"
#include "platform/vehicles/EngineHum.h"
#include "platform/vehicles/PlayerVehicle.h"
#include "state/CustomGameManager.h"
#include "state/SavedKeys.h"

namespace wf {

namespace {

// Caps the step of one frame, so that a stall of 2 s moves the game on by 0.1 s and not by one
// great leap.
constexpr float kLongestFrame = 0.1f;
// Below this time scale a dialog holds the game (the pause dialog nearly stops it).
constexpr float kHeldScale = 0.5f;

// A variable that is set but empty counts as not set.
bool HasEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Depth first, the object itself before its children, so the first controls in tree order are the
// ones used.
PlayerControls* FindControls(SceneObject& object) {
    if (auto* controls = object.Get<PlayerControls>()) return controls;
    for (SceneObject* child : object.Children()) {
        if (PlayerControls* found = FindControls(*child)) return found;
    }
    return nullptr;
}

nlohmann::json FrameFigures(const SceneFrameStats& scene, const RenderStats& render) {
    return {{"meshes", scene.meshes},       {"playerMeshes", scene.playerMeshes},
            {"wheels", scene.wheels},       {"seeThroughMeshes", scene.seeThroughMeshes},
            {"effects", scene.effects},     {"lines", scene.lines},
            {"widgets", scene.widgets},     {"drawCalls", render.drawCalls},
            {"triangles", render.triangles}};
}

bool WriteJson(const std::string& path, const nlohmann::json& value, std::string* error) {
    std::ofstream out(path);
    out << value.dump(1) << '\n';
    if (out) return true;
    if (error) *error = "cannot write " + path;
    return false;
}

}  // namespace

/// Everything one run holds, declared so that it is torn down in the right order: the engine
/// (and its sound sources) before the sound output and the input it borrows, the renderer before
/// the window.
struct WindowRunner::Session {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<AudioOutput> audio;
    InputState input;
    // Members are destroyed from the last one up, so the engine has to stay declared below `audio`
    // and `input`.
    std::unique_ptr<Engine> engine;
    std::optional<InputScript> script;
    UiPointer pointer;
    LookInputFeed look;
    SceneRenderer picture;
    Ref<PlayerControls> controls;
    // Remembers that this scene was searched, so that a scene without controls is not walked again
    // in each frame.
    bool controlsSought = false;
    FreeFlyToggle freeFly;
    bool running = true;
    double lastSeconds = 0.0;
    std::vector<bool> shotTaken;
    std::vector<bool> realShotTaken;
    // What the stats file reports.
    long long frames = 0;
    double startedAt = 0.0;
    float lowestTimeScale = 1.0f;
    int scenesOpened = 0;
    /// Each scene opened: its name, when, and the match setup it found.
    nlohmann::json scenes = nlohmann::json::array();
    double playerMetres = 0.0;
    Ref<SceneObject> lastPlayer;
    Vec3 lastPlayerAt{0.0f};
    int mostPlayerMeshes = 0;
    CameraWatch camera;
    nlohmann::json screenshots = nlohmann::json::array();

    Scene& OpenScene() const { return *engine->ActiveScene(); }
    UiLayout Layout() const { return UiLayout(window->Size()); }

    // Called for each scene the engine opens, the starting one included. It records the match
    // setup as it stands at that moment, before play can change it.
    void SceneOpened(const Scene& scene) {
        ++scenesOpened;
        const double at = engine->Clock().RealTime();
        if (script) script->SceneOpened(scene.Name(), at);
        const CustomGameManager& setup = CustomGameManager::Instance();
        scenes.push_back({{"name", scene.Name()},
                          {"realSeconds", at},
                          {"battleMode", setup.battleMode},
                          {"totalPlayers", setup.totalPlayers},
                          {"matchTime", setup.matchTime},
                          {"playerCarIndex", setup.playerCarIndex}});
        // The controls belonged to the scene before. Both fields are reset together: with
        // controlsSought left true, the new scene would never be searched.
        controls.Reset();
        controlsSought = false;
        look.SceneOpened();
        const SavedStore& store = engine->Services().Get<SavedStore>();
        PlayerControls::SetScheme(engine->Services().Get<ScreenSettings>(),
                                  store.GetInt(keys::kControls));
        // A stored 0 means shadows on; any other value turns them off.
        engine->Services().Get<ScreenSettings>().shadows = store.GetInt(keys::kShadows) == 0;
    }

    PlayerControls* Controls() {
        // Controls that vanish in the middle of a scene are not looked for again until the next
        // scene opens.
        if (!controls && !controlsSought) {
            controlsSought = true;
            for (SceneObject* root : OpenScene().Roots()) {
                if (PlayerControls* found = FindControls(*root)) {
                    controls = found;
                    break;
                }
            }
        }
        return controls.Get();
    }

    /// True when the keys and the pad move through buttons: a dialog holds the game, or the
    /// scene has nothing to drive (the menus), where a pad has no other way to reach a button.
    bool MenusUp() {
        return engine->Clock().TimeScale() < kHeldScale || ShownEndDialog(OpenScene()) != nullptr ||
               Controls() == nullptr;
    }

    void Draw() {
        SceneViewOptions view;
        ScreenSettings& screen = engine->Services().Get<ScreenSettings>();
        view.shadows = screen.shadows;
        // The size is taken anew for each picture, so a resized window is followed from the next
        // frame.
        screen.windowPixels = window->Size();
        if (const Button* focused = pointer.Focused()) view.focused = &focused->Owner();
        view.camera = freeFly.Eye();
        renderer->Draw(picture.Build(*engine, window->Size(), view));
        window->Present();
    }

    void TrackPlayer() {
        SceneObject* car = engine->Services().Get<PlayerVehicle>().Current();
        if (!car) return;
        const Vec3 at = car->placement.Position();
        // Distance is added only when the car is the one seen last time. A replacement car starts
        // from its own position, so the gap between the two does not count as driving.
        if (lastPlayer == car) playerMetres += glm::distance(at, lastPlayerAt);
        lastPlayer = car;
        lastPlayerAt = at;
    }

    // The two lists run on different clocks, game time and real time, so a held game delays only
    // the first. The script decides for itself which of its screenshots are due.
    void TakeScreenshots(const PlayOptions& options) {
        TakeDue(options.screenshots, shotTaken, engine->Clock().Time());
        TakeDue(options.realScreenshots, realShotTaken, engine->Clock().RealTime());
        if (script) {
            for (const std::string& file : script->TakeScreenshotsDue()) Shoot(file);
        }
    }

    /// The screenshots of `list` whose second has come on a clock that reads `now`.
    void TakeDue(const std::vector<std::pair<double, std::string>>& list, std::vector<bool>& taken,
                 double now) {
        // Sizes the flags on first use and keeps those already set.
        taken.resize(list.size(), false);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto& [at, file] = list[i];
            if (taken[i] || now < at) continue;
            // Marked before the attempt, so each entry is tried once even if writing fails. A
            // screenshot asked for at 2.0 s is taken in the first frame whose clock reads 2.0 or
            // more.
            taken[i] = true;
            Shoot(file);
        }
    }

    /// Writes the frame just drawn to `file` and records its figures in the stats.
    void Shoot(const std::string& file) {
        nlohmann::json shot = FrameFigures(picture.Stats(), renderer->LastStats());
        shot["file"] = file;
        shot["gameSeconds"] = engine->Clock().Time();
        // A failed write is noted in the stats and does not stop the run.
        shot["written"] = renderer->SaveScreenshot(file);
        screenshots.push_back(std::move(shot));
    }

    /// Wall time since the last call, clamped to kLongestFrame.
    float NextFrameSeconds() {
        const double now = window->Seconds();
        // The subtraction is done in double before narrowing to float, which keeps short steps
        // exact late in a long run. A gap of 0.25 s gives 0.1, one of 0.016 s is kept.
        const float dt = std::clamp(static_cast<float>(now - lastSeconds), 0.0f, kLongestFrame);
        // Set to the real time, not to the clamped one, so time cut off by the limit is dropped
        // and not made up in later frames.
        lastSeconds = now;
        return dt;
    }

    /// The engine's input phase. A closed window ends the run after this frame.
    void PollInput() {
        if (!window->Poll(input)) {
            running = false;
            return;
        }
        const UiLayout layout = Layout();
        // The script writes into the same input the window has just filled, so what it does takes
        // the same path as real keys and pointers.
        if (script)
            script->Apply(input, OpenScene(), layout, engine->Clock().Time(),
                          engine->Clock().RealTime());
        // This is the camera of the last picture built; the one for the current frame is not built
        // until Render.
        const CameraView& view = picture.Camera();
        // What the free camera returns, not the raw input, goes to the pointer, the controls and
        // the look feed below.
        const InputState& played = freeFly.Route(OpenScene(), input, view.position, view.rotation);
        pointer.Update(OpenScene(), played, layout, MenusUp());
        if (PlayerControls* c = Controls()) c->Apply(played, layout);
        look.Apply(*engine, played, layout, MenusUp(), *window);
    }

    /// The engine's render phase: draws, then takes the frame's figures and screenshots. Past
    /// the --quit-at time the run ends after this frame.
    void Render(const PlayOptions& options) {
        ++frames;
        lowestTimeScale = std::min(lowestTimeScale, engine->Clock().TimeScale());
        TrackPlayer();
        Draw();
        mostPlayerMeshes = std::max(mostPlayerMeshes, picture.Stats().playerMeshes);
        const Vec2 size = window->Size();
        // A window without height would make the aspect ratio a division by zero.
        if (size.y > 0.0f) camera.Sample(OpenScene(), size.x / size.y);
        // Must follow Draw, because a screenshot and its figures are those of the frame just
        // drawn.
        TakeScreenshots(options);
        // Tested after the screenshots, so one due in the final frame is still taken.
        if (options.quitAt && engine->Clock().Time() >= *options.quitAt) running = false;
        if (script && script->QuitAsked()) running = false;
    }

    nlohmann::json Stats() const {
        // Counted from the start of the frame loop, so opening the window and the first scene does
        // not lower the frame rate.
        const double realSeconds = window->Seconds() - startedAt;
        nlohmann::json stats = {
            {"frames", frames},
            {"gameSeconds", engine->Clock().Time()},
            {"realSeconds", realSeconds},
            {"framesPerSecond",
             realSeconds > 0.0 ? static_cast<double>(frames) / realSeconds : 0.0},
            {"videoDriver", window->VideoDriver()},
            {"audioDevice", audio->HasDevice()},
            {"lowestTimeScale", lowestTimeScale},
            {"scenesOpened", scenesOpened},
            {"scenes", scenes},
            {"scene", OpenScene().Name()},
            {"playerMetres", playerMetres},
            {"mostPlayerMeshes", mostPlayerMeshes},
            {"screenshots", screenshots},
            {"lastFrame", FrameFigures(picture.Stats(), renderer->LastStats())}};
        stats.update(CameraFigures(camera));
        return stats;
    }
};

WindowRunner::WindowRunner(PlayOptions options) : options_(std::move(options)) {}

// Defined here because Session is a complete type only in this file, and destroying the pointer to
// it needs that.
WindowRunner::~WindowRunner() = default;

bool WindowRunner::DisplayPresent() {
    // SDL_VIDEODRIVER counts as well, because SDL can be told to use a driver that needs no
    // display server.
    return HasEnv("DISPLAY") || HasEnv("WAYLAND_DISPLAY") || HasEnv("SDL_VIDEODRIVER");
}

std::unique_ptr<Engine> WindowRunner::PrepareWindowEngine(const MatchLaunch& launch,
                                                          std::function<void(Scene&)> sceneOpened,
                                                          std::string* error) {
    std::unique_ptr<Engine> engine = launch.Prepare(error);
    // Added before a scene is opened, so the very first scene is reported too. When preparing
    // fails, the null engine is passed on with the message already in `error`.
    if (engine) engine->AddSceneOpened(std::move(sceneOpened));
    return engine;
}

bool WindowRunner::OpenWindow(std::string* error) {
    Session& s = *session_;
    if (!options_.scriptPath.empty()) {
        // Read before the window is opened, so a script that cannot be read ends the run without a
        // window appearing.
        s.script = InputScript::Read(options_.scriptPath, error);
        if (!s.script) return false;
    }
    WindowOptions windowOptions;
    windowOptions.width = options_.width;
    windowOptions.height = options_.height;
    windowOptions.fullscreen = options_.fullscreen;
    // The window and the renderer log their own failures: nothing to add to those.
    s.window = Window::Open(windowOptions, nullptr);
    if (!s.window) return false;
    s.renderer = std::make_unique<Renderer>(*s.window);
    return s.renderer->Ready();
}

MatchLaunch WindowRunner::Launch() const {
    MatchLaunch launch(options_.match);
    if (options_.atFirstScene) launch.AtFirstScene();
    if (options_.autopilot) launch.WithAutopilot();
    return launch;
}

bool WindowRunner::OpenGame(std::string* error) {
    Session& s = *session_;
    s.audio = SdlAudioOutput::Open();
    const MatchLaunch launch = Launch();
    // The callback and the hooks below hold a reference to the session. That holds up because the
    // session owns the engine which calls them.
    s.engine = PrepareWindowEngine(
        launch, [&s](Scene& scene) { s.SceneOpened(scene); }, error);
    if (!s.engine) return false;
    Engine& engine = *s.engine;
    ServiceTable& services = engine.Services();
    engine.SetFrameHooks({[&s] { s.PollInput(); }, [&s, this] { s.Render(options_); }});
    engine.SetWaitForLoads(false);  // the loading cover animates while a scene is read
    services.Get<GameAudio>().SetOutput(s.audio.get());
    // The result scene reads the device's back key from the window's input.
    services.Borrow(s.input);
    // Any one of the three is enough: asked for on the command line, a touch device on the window,
    // or a handheld platform.
    services.Get<ScreenSettings>().mobileControls =
        options_.touchControls || s.window->HasTouch() || ScreenSettings::IsHandheld();
    services.Get<ScreenSettings>().dpi = s.window->Dpi();
    // One listener only: the window's own replaces the launch's, so it gives the autopilot too.
    services.Get<PlayerVehicle>().SetOnRegistered(
        [autopilot = options_.autopilot](SceneObject& car) {
            // A car that registers again keeps the hum it has and does not get a second one.
            if (!car.Get<EngineHum>()) car.Add<EngineHum>();
            if (autopilot) MatchLaunch::GiveAutopilot(car);
        });
    // Has to come last: the first scene may already use the hooks, the services and the player's
    // car listener set above.
    return launch.OpenStart(engine, error);
}

bool WindowRunner::WriteReports(std::string* error) const {
    const Session& s = *session_;
    // An empty path means the report was not asked for. If the interface dump fails, the stats
    // file is not written either.
    if (!options_.dumpUiPath.empty() &&
        !WriteJson(options_.dumpUiPath, UiDump(s.OpenScene(), s.Layout()), error))
        return false;
    return options_.statsPath.empty() || WriteJson(options_.statsPath, s.Stats(), error);
}

bool WindowRunner::Run(std::string* error) {
    session_ = std::make_unique<Session>();
    if (!OpenWindow(error) || !OpenGame(error)) return false;
    Session& s = *session_;
    s.shotTaken.assign(options_.screenshots.size(), false);
    // Both times start here, after loading, so the first frame is not given the seconds spent
    // opening the game.
    s.startedAt = s.lastSeconds = s.window->Seconds();
    while (s.running && !s.engine->QuitRequested()) s.engine->Frame(s.NextFrameSeconds());
    return WriteReports(error);
}

}  // namespace wf
