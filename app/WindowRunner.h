#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/MatchLaunch.h"
#include "app/PlayOptions.h"

namespace wf {

class Engine;
class Scene;

/// Plays the game in a window in real time, from the main menu or straight into a match: the engine
/// runs one frame per drawn frame (frame times clamped to 0.1 s), and the window fills that frame's
/// input phase (its input, plus a script when given, goes to the interface and to the player's car)
/// and its render phase. Ends when the window is closed or at the --quit-at time, then writes the
/// interface dump and the stats file when asked for.
class WindowRunner {
  public:
    explicit WindowRunner(PlayOptions options);
    ~WindowRunner();
    WindowRunner(const WindowRunner&) = delete;
    WindowRunner& operator=(const WindowRunner&) = delete;

    /// False when the run could not start (no window, no GL, a bad script, a scene that does not
    /// load) or its dump or stats could not be written, with a message in *error; the message is
    /// empty when the window or the renderer already logged why.
    bool Run(std::string* error);

    /// True when there is a desktop display to open a window on, or SDL_VIDEODRIVER names a driver.
    static bool DisplayPresent();

    /// The engine set-up of a window run, which needs no window: the launch's own (as headless
    /// runs have it), then `sceneOpened`, which runs after the game's own scene-opened steps
    /// each time a scene opens. nullptr with a message when the launch cannot be prepared.
    static std::unique_ptr<Engine> PrepareWindowEngine(const MatchLaunch& launch,
                                                       std::function<void(Scene&)> sceneOpened,
                                                       std::string* error);

  private:
    struct Session;
    /// The script, the window and the renderer.
    bool OpenWindow(std::string* error);
    /// The launch the options ask for: a match, or the first scene.
    MatchLaunch Launch() const;
    /// Sound, the engine and the saved store, then the match or the first scene.
    bool OpenGame(std::string* error);
    /// The interface dump and the stats file, where asked for.
    bool WriteReports(std::string* error) const;

    PlayOptions options_;
    std::unique_ptr<Session> session_;
};

}  // namespace wf
