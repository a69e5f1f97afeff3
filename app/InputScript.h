#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/InputState.h"

namespace wf {

class Scene;
class UiLayout;

/// Timed input for the window, read from a file: either a JSON list of events or one JSON event
/// per line (blank lines and lines starting with # are skipped). Each event names its time,
/// "at" in seconds of game time, "realAt" in seconds of the engine's unscaled clock (which goes
/// on while the pause dialog nearly stops game time), or "scene" with "after": that many seconds
/// of the unscaled clock after the named scene opened (0 when "after" is left out). Then one
/// action:
///   {"at": 1, "down": "Up"}  {"at": 4, "up": "Up"}  {"at": 5, "press": "Escape"}
///   {"at": 6, "click": "/HUD/PauseButton"}  {"at": 6, "click": [640, 360]}
///   {"scene": "MainMenu", "after": 1.5, "click": {"bound": "EnableMenu", "text": "BATTLE"}}
///   {"at": 7, "touch": "/Controls/Pedals/Gas", "hold": 2}
///   {"at": 8, "pad": {"leftStick": [0.5, 0], "rightTrigger": 1, "leftTrigger": 0, "press": "A"}}
///   {"at": 9, "drag": {"from": [640, 400], "by": [300, -40], "seconds": 1}}
///   {"at": 11, "drag": {"from": [640, 400], "by": [-200, 0], "seconds": 0.5, "finger": true}}
///   {"scene": "LevelSelection", "after": 2, "screenshot": "levels.png"}
/// Keys: Up Down Left Right W A S D Space Escape Enter Tab F11 P R. Pad buttons: A B Start.
/// "pad" sets the first pad's sticks and triggers (fields left out go to 0) and may press a button.
/// "drag" holds the mouse button (or, with "finger", a finger) down at "from", a target as a
/// click names it, moves it evenly by "by" window pixels (+y down the window) over "seconds" on
/// the event's clock, frame by frame, and lets go where it ends.
/// A widget is given by its object path and hit at the centre of its interface rectangle; a
/// point is in window pixels, top-left origin; {"bound": operation} is the topmost shown button
/// that a press would reach whose binding runs that operation, narrowed by "text" to the one
/// whose label reads so. "press", "click" and a touch without "hold" let go one frame later;
/// "hold" keeps the finger down that many seconds on the event's clock. "screenshot" writes the
/// frame drawn after the event fires to that PNG file, so a picture can follow a page, and
/// {"quit": true} ends the run after that frame, however the game clock stands.
/// Events fire in file order where one waits for a scene: it holds back the events after it.
/// A scene event counts from the first opening of its scene that is not older than the opening
/// the scene event before it counted from, so events on one page share its opening and the
/// next scene's event waits for that scene to open.
class InputScript {
  public:
    /// The script in `text`; on malformed content nullopt and a message naming `label` and the
    /// event's line.
    static std::optional<InputScript> Parse(const std::string& text, const std::string& label,
                                            std::string* error);
    /// The script in the file at `path`, as Parse.
    static std::optional<InputScript> Read(const std::string& path, std::string* error);

    /// Tells the script that a scene opened, at this second of the engine's unscaled clock.
    void SceneOpened(const std::string& name, double realSeconds);
    /// Adds the events now due to `input` (after the window's Poll). An event naming a widget
    /// or a bound button that the open scene lacks is logged and skipped.
    void Apply(InputState& input, const Scene& scene, const UiLayout& layout, double gameSeconds,
               double realSeconds);
    /// Events not applied yet, let-gos included.
    std::size_t Pending() const;
    /// The PNG files of the screenshot events fired since the last call, for the window to
    /// write after the frame is drawn.
    std::vector<std::string> TakeScreenshotsDue();
    /// True once a quit event has fired: the window ends the run after this frame.
    bool QuitAsked() const { return quitAsked_; }

  private:
    enum class Action {
        KeyDown,
        KeyUp,
        PointerDown,
        PointerUp,
        TouchBegin,
        TouchEnd,
        Pad,
        PadDown,
        PadUp,
        DragBegin,
        Screenshot,
        Quit
    };
    struct Event {
        int line = 0;
        double at = 0.0;
        bool realTime = false;
        Action action = Action::KeyDown;
        Key key = Key::Up;
        PadButton padButton = PadButton::A;
        std::int64_t touchId = 0;
        /// The scene whose opening the event waits for; empty: it waits for its time alone.
        std::string scene;
        std::string widget;
        std::optional<Vec2> point;
        /// The operation of the button aimed at, and the label that narrows it.
        std::string bound;
        std::optional<std::string> label;
        GamePadState pad;
        std::optional<PadButton> padPress;
        /// Let go one frame later (press, click) or after holdSeconds (touch).
        bool letGo = false;
        double holdSeconds = 0.0;
        /// A drag's movement in window pixels, the seconds it takes and whether a finger makes it.
        Vec2 dragBy{0.0f};
        double dragSeconds = 0.0;
        bool finger = false;
        /// Where a screenshot event writes its PNG.
        std::string file;
    };
    /// A drag under way.
    struct Drag {
        Event event;
        double startedAt = 0.0;
        /// How far it has moved so far, window pixels.
        Vec2 moved{0.0f};
        std::int64_t touchId = 0;
    };

    /// The event in `j`; throws std::invalid_argument saying what is wrong.
    static Event ParseEvent(const nlohmann::json& j, int line);
    /// Fills a drag event from its "drag" object; throws as ParseEvent.
    static void ReadDrag(const nlohmann::json& j, Event& e);
    struct Opening {
        std::string scene;
        double realSeconds = 0.0;
    };

    bool Due(const Event& e) const;
    /// Index in openings_ of the opening a scene event counts from, if it has happened.
    std::optional<std::size_t> OpeningFor(const Event& e) const;
    /// Moves the due events into `due`: let-gos, then events in file order past those whose
    /// scene has not opened or whose wait after it has not passed.
    void TakeDue(std::vector<Event>& due);
    void Fire(const Event& e, InputState& input, const Scene& scene, const UiLayout& layout);
    std::optional<Vec2> Where(const Event& e, const Scene& scene, const UiLayout& layout) const;
    /// Schedules the let-go of `e` as `action`, `holdSeconds` after now on e's clock; never in
    /// the frame that fired e, since this frame's due events are taken before any fires.
    void LetGo(Event e, Action action, double holdSeconds);
    /// Starts the drag of `e` at `from`.
    void BeginDrag(const Event& e, Vec2 from, InputState& input);
    /// Moves the drags under way on by this frame's share and lets go of those that are done.
    void MoveDrags(InputState& input);
    /// Moves one drag on; true when it has let go.
    bool MoveDrag(Drag& drag, InputState& input) const;

    std::string label_;
    std::vector<Event> events_;  ///< in file order; fired ones are removed
    std::vector<Event> letGos_;
    std::vector<Drag> drags_;
    std::vector<Opening> openings_;
    std::vector<std::string> shotsDue_;
    bool quitAsked_ = false;
    /// The opening the last fired scene event counted from.
    std::size_t sceneCursor_ = 0;
    std::int64_t nextTouch_ = 1000;
    double gameNow_ = 0.0;
    double realNow_ = 0.0;
};

}  // namespace wf
