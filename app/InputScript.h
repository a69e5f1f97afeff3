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
/// "at" in seconds of game time or "realAt" in seconds of the engine's unscaled clock (which goes
/// on while the pause dialog nearly stops game time), and one action:
///   {"at": 1, "down": "Up"}  {"at": 4, "up": "Up"}  {"at": 5, "press": "Escape"}
///   {"at": 6, "click": "/HUD/PauseButton"}  {"at": 6, "click": [640, 360]}
///   {"at": 7, "touch": "/Controls/Pedals/Gas", "hold": 2}
///   {"at": 8, "pad": {"leftStick": [0.5, 0], "rightTrigger": 1, "leftTrigger": 0, "press": "A"}}
/// Keys: Up Down Left Right W A S D Space Escape Enter Tab F11 P R. Pad buttons: A B Start.
/// "pad" sets the first pad's stick and triggers (fields left out go to 0) and may press a button.
/// A widget is given by its object path and hit at the centre of its interface rectangle; a
/// point is in window pixels, top-left origin. "press", "click" and a touch without "hold" let
/// go one frame later; "hold" keeps the finger down that many seconds on the event's clock.
class InputScript {
  public:
    /// The script in `text`; on malformed content nullopt and a message naming `label` and the
    /// event's line.
    static std::optional<InputScript> Parse(const std::string& text, const std::string& label,
                                            std::string* error);
    /// The script in the file at `path`, as Parse.
    static std::optional<InputScript> Read(const std::string& path, std::string* error);

    /// Adds the events now due to `input` (after the window's Poll). An event naming a widget
    /// that the open scene lacks is logged and skipped.
    void Apply(InputState& input, const Scene& scene, const UiLayout& layout, double gameSeconds,
               double realSeconds);
    /// Events not applied yet, let-gos included.
    std::size_t Pending() const;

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
        PadUp
    };
    struct Event {
        int line = 0;
        double at = 0.0;
        bool realTime = false;
        Action action = Action::KeyDown;
        Key key = Key::Up;
        PadButton padButton = PadButton::A;
        std::int64_t touchId = 0;
        std::string widget;
        std::optional<Vec2> point;
        GamePadState pad;
        std::optional<PadButton> padPress;
        /// Let go one frame later (press, click) or after holdSeconds (touch).
        bool letGo = false;
        double holdSeconds = 0.0;
    };

    /// The event in `j`; throws std::invalid_argument saying what is wrong.
    static Event ParseEvent(const nlohmann::json& j, int line);
    bool Due(const Event& e) const;
    void Fire(const Event& e, InputState& input, const Scene& scene, const UiLayout& layout);
    std::optional<Vec2> Where(const Event& e, const Scene& scene, const UiLayout& layout) const;
    /// Schedules the let-go of `e` as `action`, `holdSeconds` after now on e's clock; never in
    /// the frame that fired e, since this frame's due events are taken before any fires.
    void LetGo(Event e, Action action, double holdSeconds);

    std::string label_;
    std::vector<Event> events_;  ///< in file order; fired ones are removed
    std::vector<Event> letGos_;
    std::int64_t nextTouch_ = 1000;
    double gameNow_ = 0.0;
    double realNow_ = 0.0;
};

}  // namespace wf
