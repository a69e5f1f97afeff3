/*
 * Plays a text of timed events into an InputState, in place of a player's keyboard, pointer,
 * touches and pad. Parse checks the whole text first and gives either a complete script or one
 * error message. Each Apply call then takes the two clocks, moves the running drags, collects what
 * has come due and fires it. Events timed by a scene also need SceneOpened to have been told of
 * that scene. Screenshots and quitting are only noted for the caller to act on.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextWidget.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiPointer.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTree.h"

namespace wf {

namespace {

using Json = nlohmann::json;

// Names are compared exactly, so "space" is not found. The size is written out: raising it without
// adding an entry would leave a null name, which Named must not compare with a string.
const std::array<std::pair<const char*, Key>, 23> kKeys{{{"Up", Key::Up},
                                                         {"Down", Key::Down},
                                                         {"Left", Key::Left},
                                                         {"Right", Key::Right},
                                                         {"W", Key::W},
                                                         {"A", Key::A},
                                                         {"S", Key::S},
                                                         {"D", Key::D},
                                                         {"Space", Key::Space},
                                                         {"Escape", Key::Escape},
                                                         {"Enter", Key::Enter},
                                                         {"Tab", Key::Tab},
                                                         {"F11", Key::F11},
                                                         {"P", Key::P},
                                                         {"R", Key::R},
                                                         {"F", Key::F},
                                                         {"Q", Key::Q},
                                                         {"E", Key::E},
                                                         {"F1", Key::F1},
                                                         {"LeftShift", Key::LeftShift},
                                                         {"RightShift", Key::RightShift},
                                                         {"LeftControl", Key::LeftControl},
                                                         {"RightControl", Key::RightControl}}};
const std::array<std::pair<const char*, PadButton>, 4> kPadButtons{
    {{"A", PadButton::A}, {"B", PadButton::B}, {"X", PadButton::X}, {"Start", PadButton::Start}}};
// A new action must also go into kEventKeys, or ParseEvent refuses it as an unknown field, and it
// needs a branch of its own there, because the last branch takes for granted that "pad" is
// present.
const std::set<std::string> kActions{"down", "up",   "press",      "click", "touch",
                                     "pad",  "drag", "screenshot", "quit"};
const std::set<std::string> kEventKeys{"at",  "realAt", "scene",      "after", "down",
                                       "up",  "press",  "click",      "touch", "hold",
                                       "pad", "drag",   "screenshot", "quit"};
const std::set<std::string> kClocks{"at", "realAt", "scene"};
const std::set<std::string> kBoundKeys{"bound", "text"};
const std::set<std::string> kPadKeys{"leftStick", "rightStick", "leftTrigger", "rightTrigger",
                                     "press"};
const std::set<std::string> kDragKeys{"from", "by", "seconds", "finger"};

// Parse catches this and puts the label and the place in front of the message, so callers here
// describe only the fault itself.
[[noreturn]] void Bad(const std::string& what) {
    throw std::invalid_argument(what);
}

template <typename T, std::size_t N>
T Named(const std::array<std::pair<const char*, T>, N>& table, const Json& j, const char* what) {
    if (j.is_string()) {
        for (const auto& [name, value] : table) {
            if (j.get<std::string>() == name) return value;
        }
    }
    // A value that is not a string ends up here too, so 5 as a key gives "key 5 is none of:" and
    // the list of names.
    std::string names;
    for (const auto& entry : table) names += (names.empty() ? "" : " ") + std::string(entry.first);
    Bad(std::string(what) + " " + j.dump() + " is none of: " + names);
}

double TimeField(const Json& j, const char* field) {
    // The type is tested first, because get<double>() on a text would throw a less helpful message
    // of the JSON library's own.
    if (!j.is_number() || j.get<double>() < 0.0)
        Bad(std::string("\"") + field + "\" must be a number of seconds, 0 or more");
    return j.get<double>();
}

float Number(const Json& j, const char* field, float low, float high) {
    if (!j.is_number() || j.get<double>() < low || j.get<double>() > high)
        Bad(std::string("\"") + field + "\" must be a number from " + std::to_string(low) + " to " +
            std::to_string(high));
    return j.get<float>();
}

std::string NonEmptyText(const Json& j, const char* field) {
    if (!j.is_string() || j.get<std::string>().empty())
        Bad(std::string("\"") + field + "\" must be a text that is not empty");
    return j.get<std::string>();
}

/// A widget path, a point in window pixels, or a button by the operation it is bound to.
void ReadTarget(const Json& j, std::string& widget, std::optional<Vec2>& point, std::string& bound,
                std::optional<std::string>& label) {
    // The leading slash marks a path. Whether the object exists is not asked here, since its scene
    // may not be open yet; Where looks it up when the event fires.
    if (j.is_string() && !j.get<std::string>().empty() && j.get<std::string>()[0] == '/') {
        widget = j.get<std::string>();
        return;
    }
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
        point = Vec2{j[0].get<float>(), j[1].get<float>()};
        return;
    }
    // An object without "bound" falls through to the general message below, while one with a stray
    // field beside it is told which field is wrong.
    if (j.is_object() && j.contains("bound")) {
        for (const auto& [key, value] : j.items()) {
            if (!kBoundKeys.contains(key)) Bad("a bound target has no field \"" + key + "\"");
        }
        bound = NonEmptyText(j.at("bound"), "bound");
        if (j.contains("text")) label = NonEmptyText(j.at("text"), "text");
        return;
    }
    Bad("a target is an object path such as \"/HUD/PauseButton\", a point [x, y] or "
        "{\"bound\": operation}, not " +
        j.dump());
}

/// Whether `object` or a shown object under it shows `text`.
bool Labelled(const SceneObject& object, const std::string& text) {
    // A hidden object ends the search of its whole branch, so text that is not on show never
    // identifies a button.
    if (!object.ActiveInHierarchy()) return false;
    if (const auto* widget = object.Get<TextWidget>(); widget && widget->text == text) return true;
    const auto& children = object.Children();
    return std::any_of(children.begin(), children.end(),
                       [&text](const SceneObject* child) { return Labelled(*child, text); });
}

/// The centre of the topmost shown button bound to `operation` (and labelled `label`) that a
/// press there would reach: one under a dialog's backdrop cannot be pressed by a player either.
std::optional<Vec2> BoundButtonCentre(const Scene& scene, const UiLayout& layout,
                                      const std::string& operation,
                                      const std::optional<std::string>& label) {
    // Candidates are kept in the order the tree is visited and tried from the last backwards, so
    // that the topmost comes first. If another button would take the press at a candidate's
    // centre, the next candidate gets its turn; the result is empty when none can be reached.
    std::vector<std::pair<const Button*, Vec2>> drawn;
    UiTree::Visit(scene, layout, [&](const UiNode& node) {
        const auto* button = node.object.Get<Button>();
        if (button && button->operation == operation && (!label || Labelled(node.object, *label)))
            drawn.emplace_back(button, node.box.Centre());
    });
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        if (UiPointer::ButtonAt(scene, layout, it->second) == it->first) return it->second;
    }
    return std::nullopt;
}

Vec2 Stick(const Json& s, const char* field) {
    if (!s.is_array() || s.size() != 2) Bad(std::string("\"") + field + "\" must be [x, y]");
    return {Number(s[0], field, -1.0f, 1.0f), Number(s[1], field, -1.0f, 1.0f)};
}

// Fields left out keep the value the event's pad state started with. Fire copies both sticks and
// both triggers together, so a pad event that names only "leftStick" also puts the right stick and
// the triggers back to those starting values.
void ReadPad(const Json& j, GamePadState& pad, std::optional<PadButton>& press) {
    if (!j.is_object()) Bad("\"pad\" must be an object");
    for (const auto& [key, value] : j.items()) {
        if (!kPadKeys.contains(key)) Bad("\"pad\" has no field \"" + key + "\"");
    }
    if (j.contains("leftStick")) pad.leftStick = Stick(j.at("leftStick"), "leftStick");
    if (j.contains("rightStick")) pad.rightStick = Stick(j.at("rightStick"), "rightStick");
    if (j.contains("leftTrigger"))
        pad.leftTrigger = Number(j.at("leftTrigger"), "leftTrigger", 0.0f, 1.0f);
    if (j.contains("rightTrigger"))
        pad.rightTrigger = Number(j.at("rightTrigger"), "rightTrigger", 0.0f, 1.0f);
    if (j.contains("press")) press = Named(kPadButtons, j.at("press"), "pad button");
}

bool Blank(const std::string& line) {
    const auto first = line.find_first_not_of(" \t\r");
    // Spaces, tabs and the carriage return of a Windows line ending are skipped, so an indented
    // "#" still makes a comment line. The npos test must come first, as it guards the index.
    return first == std::string::npos || line[first] == '#';
}

// The enumerator's value is used directly as a position in the state's button arrays, so those
// need room for every button named in the table above.
std::size_t Index(PadButton b) {
    return static_cast<std::size_t>(b);
}
std::size_t Index(Key k) {
    return static_cast<std::size_t>(k);
}

}  // namespace

InputScript::Event InputScript::ParseEvent(const Json& j, int line) {
    if (!j.is_object()) Bad("an event must be a JSON object");
    // Unknown fields are refused before anything is read, so a misspelt optional field such as
    // "aftr" is reported instead of silently ignored.
    for (const auto& [key, value] : j.items()) {
        if (!kEventKeys.contains(key)) Bad("no field \"" + key + "\"");
    }
    Event e;
    e.line = line;
    const auto clocks = std::count_if(kClocks.begin(), kClocks.end(),
                                      [&j](const std::string& c) { return j.contains(c); });
    if (clocks != 1) Bad("give exactly one of \"at\" (game seconds), \"realAt\" and \"scene\"");
    if (j.contains("after") && !j.contains("scene")) Bad("\"after\" goes with \"scene\" only");
    if (j.contains("scene")) {
        e.scene = NonEmptyText(j.at("scene"), "scene");
        // Scene events run on the real clock, and "at" holds the delay after the opening, not a
        // time. With "after" 2 and a scene opened at real second 5, the event is due from second
        // 7.
        e.realTime = true;
        e.at = j.contains("after") ? TimeField(j.at("after"), "after") : 0.0;
    } else {
        e.realTime = j.contains("realAt");
        e.at = TimeField(j.at(e.realTime ? "realAt" : "at"), e.realTime ? "realAt" : "at");
    }
    const auto actions = std::count_if(kActions.begin(), kActions.end(),
                                       [&j](const std::string& a) { return j.contains(a); });
    if (actions != 1)
        Bad("give exactly one of \"down\", \"up\", \"press\", \"click\", \"touch\", \"pad\", "
            "\"drag\", \"screenshot\", \"quit\"");
    if (j.contains("hold") && !j.contains("touch")) Bad("\"hold\" goes with \"touch\" only");
    // "press" is a key down that queues its own release; "down" leaves the key held until an "up"
    // event.
    if (j.contains("down") || j.contains("press")) {
        e.action = Action::KeyDown;
        e.key = Named(kKeys, j.contains("down") ? j.at("down") : j.at("press"), "key");
        e.letGo = j.contains("press");
    } else if (j.contains("up")) {
        e.action = Action::KeyUp;
        e.key = Named(kKeys, j.at("up"), "key");
    } else if (j.contains("click")) {
        e.action = Action::PointerDown;
        e.letGo = true;
        ReadTarget(j.at("click"), e.widget, e.point, e.bound, e.label);
    } else if (j.contains("touch")) {
        e.action = Action::TouchBegin;
        e.letGo = true;
        // Without "hold" the finger still stays down until the following Apply call.
        e.holdSeconds = j.contains("hold") ? TimeField(j.at("hold"), "hold") : 0.0;
        ReadTarget(j.at("touch"), e.widget, e.point, e.bound, e.label);
    } else if (j.contains("drag")) {
        ReadDrag(j.at("drag"), e);
    } else if (j.contains("screenshot")) {
        e.action = Action::Screenshot;
        e.file = NonEmptyText(j.at("screenshot"), "screenshot");
    } else if (j.contains("quit")) {
        if (j.at("quit") != true) Bad("\"quit\" must be true");
        e.action = Action::Quit;
    } else {
        // Exactly one action is present and the others have been ruled out, so this is the pad.
        e.action = Action::Pad;
        ReadPad(j.at("pad"), e.pad, e.padPress);
    }
    return e;
}

void InputScript::ReadDrag(const Json& j, Event& e) {
    // The three required fields are checked together here, so the at() calls below cannot fail for
    // want of one.
    if (!j.is_object() || !j.contains("from") || !j.contains("by") || !j.contains("seconds"))
        Bad("\"drag\" must be an object with \"from\", \"by\" and \"seconds\"");
    for (const auto& [key, value] : j.items()) {
        if (!kDragKeys.contains(key)) Bad("\"drag\" has no field \"" + key + "\"");
    }
    e.action = Action::DragBegin;
    ReadTarget(j.at("from"), e.widget, e.point, e.bound, e.label);
    const Json& by = j.at("by");
    if (!by.is_array() || by.size() != 2 || !by[0].is_number() || !by[1].is_number())
        Bad("\"by\" must be [x, y] in window pixels");
    e.dragBy = {by[0].get<float>(), by[1].get<float>()};
    // Zero seconds is allowed: the whole distance is then covered in the first move after the drag
    // begins.
    e.dragSeconds = TimeField(j.at("seconds"), "seconds");
    if (j.contains("finger")) {
        if (!j.at("finger").is_boolean()) Bad("\"finger\" must be true or false");
        e.finger = j.at("finger").get<bool>();
    }
}

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& label,
                                              std::string* error) {
    InputScript script;
    script.label_ = label;
    int line = 0;
    // The first character that is not white space chooses the format: "[" means one JSON list,
    // anything else means one event per line.
    const auto first = text.find_first_not_of(" \t\r\n");
    const bool list = first != std::string::npos && text[first] == '[';
    try {
        if (list) {
            const Json events = Json::parse(text);
            // The counter is raised before the event is parsed, so a fault in the third event is
            // reported as event 3. In a list, an event's line number is thus its place in the
            // list.
            for (const Json& j : events) script.events_.push_back(ParseEvent(j, ++line));
            return script;
        }
        std::istringstream lines(text);
        std::string row;
        while (std::getline(lines, row)) {
            // Blank and comment lines are counted too, so that the number in a message matches the
            // line in the file.
            ++line;
            if (!Blank(row)) script.events_.push_back(ParseEvent(Json::parse(row), line));
        }
    } catch (const std::exception& e) {
        // A list that is not valid JSON fails while the counter is still 0, and the message then
        // names no event.
        const std::string where =
            list ? (line > 0 ? ": event " + std::to_string(line) : "") : ":" + std::to_string(line);
        if (error) *error = label + where + ": " + e.what();
        return std::nullopt;
    }
    return script;
}

std::optional<InputScript> InputScript::Read(const std::string& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        if (error) *error = path + ": cannot read the script";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The path serves as the label, so messages at parsing and at firing both name the file.
    return Parse(text.str(), path, error);
}

std::size_t InputScript::Pending() const {
    // Queued releases and running drags count as well, so zero means that nothing is left to fire
    // or finish. An event whose scene never opens keeps the count above zero.
    return events_.size() + letGos_.size() + drags_.size();
}

bool InputScript::Due(const Event& e) const {
    // Not for events that still wait for a scene, as their time is a delay; TakeDue handles those
    // itself.
    return (e.realTime ? realNow_ : gameNow_) >= e.at;
}

void InputScript::SceneOpened(const std::string& name, double realSeconds) {
    // Openings are kept in the order they are reported and never removed, because sceneCursor_ is
    // an index into this list.
    openings_.push_back({name, realSeconds});
}

std::optional<std::size_t> InputScript::OpeningFor(const Event& e) const {
    // The search starts at the cursor itself, so several events in a row can use one opening, and
    // it never goes back. With openings Menu, Arena, Menu, events for Menu, Arena and Menu match
    // the first, second and third; two Menu events in a row both match the first.
    for (std::size_t i = sceneCursor_; i < openings_.size(); ++i) {
        if (openings_[i].scene == e.scene) return i;
    }
    return std::nullopt;
}

void InputScript::TakeDue(std::vector<Event>& due) {
    // Let-gos first, so that a press and the next press of the same key both count.
    for (auto it = letGos_.begin(); it != letGos_.end();) {
        if (!Due(*it)) {
            ++it;
            continue;
        }
        due.push_back(std::move(*it));
        it = letGos_.erase(it);
    }
    for (auto it = events_.begin(); it != events_.end();) {
        if (!it->scene.empty()) {
            const std::optional<std::size_t> opening = OpeningFor(*it);
            // A scene event that is not ready holds back everything written after it, even events
            // whose own clock has passed. Timed events that are not due are merely stepped over,
            // so those written before it still get their chance in each call.
            if (!opening || realNow_ < openings_[*opening].realSeconds + it->at) return;
            sceneCursor_ = *opening;
        } else if (!Due(*it)) {
            ++it;
            continue;
        }
        // Events are gathered in script order, not by time: two that come due in the same call
        // fire as they are written.
        due.push_back(std::move(*it));
        it = events_.erase(it);
    }
}

void InputScript::Apply(InputState& input, const Scene& scene, const UiLayout& layout,
                        double gameSeconds, double realSeconds) {
    // Both clocks are stored first, because the drags, the due tests and the queued releases all
    // read them.
    gameNow_ = gameSeconds;
    realNow_ = realSeconds;
    // Drags move before new events fire, so a drag begun in this call stays at its starting point
    // until the next one.
    MoveDrags(input);
    std::vector<Event> due;
    TakeDue(due);
    for (const Event& e : due) Fire(e, input, scene, layout);
}

void InputScript::BeginDrag(const Event& e, Vec2 from, InputState& input) {
    // The start is the clock's value at firing, not the time asked for, so a drag that fires late
    // still takes its full duration.
    Drag drag{e, e.realTime ? realNow_ : gameNow_, Vec2{0.0f}, 0};
    if (e.finger) {
        // Touches and finger drags draw their numbers from one counter, so fingers that are down
        // together are told apart.
        drag.touchId = nextTouch_++;
        input.touches.push_back({drag.touchId, from, TouchPhase::Began});
    } else {
        input.pointer = from;
        input.pointerDown = input.pointerPressed = true;
    }
    drags_.push_back(std::move(drag));
}

bool InputScript::MoveDrag(Drag& drag, InputState& input) const {
    const Event& e = drag.event;
    const double elapsed = (e.realTime ? realNow_ : gameNow_) - drag.startedAt;
    const double share = e.dragSeconds > 0.0 ? std::clamp(elapsed / e.dragSeconds, 0.0, 1.0) : 1.0;
    // Each step is the distance due by now less the distance already moved, so uneven frames do
    // not add up to an error. For [100, 0] over 2 seconds, calls at 0.5 and 1.5 seconds move 25
    // and then 50, and the call at 2 seconds moves the last 25.
    const Vec2 step = e.dragBy * static_cast<float>(share) - drag.moved;
    drag.moved += step;
    const bool done = share >= 1.0;
    if (e.finger) {
        // The finger is looked up by number each time, as its place in the list may change. If it
        // is gone, nothing moves, but the drag still ends on time.
        for (Touch& t : input.touches) {
            if (t.id != drag.touchId) continue;
            t.position += step;
            t.phase = done ? TouchPhase::Ended : TouchPhase::Moved;
        }
        return done;
    }
    // The step is added to wherever the pointer is now, so a click fired during a mouse drag
    // shifts the rest of its path.
    input.pointer += step;
    input.pointerMotion += Vec2{step.x, -step.y};  // the window's y grows downwards
    if (done) {
        input.pointerDown = false;
        input.pointerReleased = true;
    }
    return done;
}

void InputScript::MoveDrags(InputState& input) {
    for (auto it = drags_.begin(); it != drags_.end();)
        it = MoveDrag(*it, input) ? drags_.erase(it) : it + 1;
}

std::optional<Vec2> InputScript::Where(const Event& e, const Scene& scene,
                                       const UiLayout& layout) const {
    // A point is used as given and needs no lookup. Paths and bound buttons are resolved at the
    // moment of firing, against the scene that is open then; a target that cannot be found is
    // logged and the script goes on.
    if (e.point) return e.point;
    const std::string where = label_ + ":" + std::to_string(e.line) + ": ";
    if (!e.bound.empty()) {
        const std::optional<Vec2> centre = BoundButtonCentre(scene, layout, e.bound, e.label);
        if (!centre)
            Log::Line(where + "no shown button that a press would reach is bound to " + e.bound +
                      (e.label ? " with the label \"" + *e.label + "\"" : std::string()) +
                      " in scene " + scene.Name() + "; event skipped");
        return centre;
    }
    const SceneObject* object = scene.FindByPath(e.widget);
    if (!object) {
        Log::Line(where + "no object at " + e.widget + " in scene " + scene.Name() +
                  "; event skipped");
        return std::nullopt;
    }
    const auto* rect = object->Get<UiRect>();
    if (!rect) {
        Log::Line(where + e.widget + " has no interface rectangle to aim at; event skipped");
        return std::nullopt;
    }
    return layout.BoxOf(*rect).Centre();
}

void InputScript::LetGo(Event e, Action action, double holdSeconds) {
    e.action = action;
    e.letGo = false;
    // The let-go follows its event on the event's clock, wherever the scenes have got to.
    e.scene.clear();
    // The hold is counted from the actual firing. A touch due at 3.0 that fires at 3.02 with a
    // hold of 0.5 is let go from 3.52.
    e.at = (e.realTime ? realNow_ : gameNow_) + holdSeconds;
    // TakeDue has already run for this call, so the release cannot fire before the next one, even
    // with no hold. The game thus gets to see the input held down.
    letGos_.push_back(std::move(e));
}

void InputScript::Fire(const Event& e, InputState& input, const Scene& scene,
                       const UiLayout& layout) {
    switch (e.action) {
        case Action::KeyDown:
            // A key already down gets no second pressed mark, yet a "press" still queues its
            // release and so ends an earlier "down".
            if (!input.down[Index(e.key)])
                input.down[Index(e.key)] = input.pressed[Index(e.key)] = true;
            if (e.letGo) LetGo(e, Action::KeyUp, 0.0);
            break;
        case Action::KeyUp:
            // Letting go of a key that is not down does nothing, so no stray released mark
            // appears.
            if (input.down[Index(e.key)]) {
                input.down[Index(e.key)] = false;
                input.released[Index(e.key)] = true;
            }
            break;
        case Action::PointerDown: {
            const auto at = Where(e, scene, layout);
            // Leaving before LetGo means that a skipped click queues no release either.
            if (!at) return;
            input.pointer = *at;
            input.pointerDown = input.pointerPressed = true;
            LetGo(e, Action::PointerUp, 0.0);
            break;
        }
        case Action::PointerUp:
            input.pointerDown = false;
            input.pointerReleased = true;
            break;
        case Action::TouchBegin: {
            const auto at = Where(e, scene, layout);
            if (!at) return;
            // The release needs the finger's number, and the event itself is const, so a copy
            // carries it.
            Event held = e;
            held.touchId = nextTouch_++;
            input.touches.push_back({held.touchId, *at, TouchPhase::Began});
            LetGo(held, Action::TouchEnd, e.holdSeconds);
            break;
        }
        case Action::TouchEnd:
            for (Touch& t : input.touches) {
                // The touch is only marked as ended; it stays in the list so that its last phase
                // can be read.
                if (t.id == e.touchId) t.phase = TouchPhase::Ended;
            }
            break;
        case Action::Pad:
            input.pad.connected = true;
            input.pad.leftStick = e.pad.leftStick;
            input.pad.rightStick = e.pad.rightStick;
            input.pad.leftTrigger = e.pad.leftTrigger;
            input.pad.rightTrigger = e.pad.rightTrigger;
            if (e.padPress) {
                // The button goes through Fire again as an event of its own, after the sticks and
                // triggers are set. PadDown does not call back into this case, so it goes one
                // level deep.
                Event press = e;
                press.action = Action::PadDown;
                press.padButton = *e.padPress;
                Fire(press, input, scene, layout);
            }
            break;
        case Action::PadDown:
            if (!input.pad.down[Index(e.padButton)])
                input.pad.down[Index(e.padButton)] = input.pad.pressed[Index(e.padButton)] = true;
            // Pad buttons are always let go again, as the script has no way to hold one down.
            LetGo(e, Action::PadUp, 0.0);
            break;
        case Action::DragBegin: {
            const auto at = Where(e, scene, layout);
            if (at) BeginDrag(e, *at, input);
            break;
        }
        case Action::PadUp:
            if (input.pad.down[Index(e.padButton)]) {
                input.pad.down[Index(e.padButton)] = false;
                input.pad.released[Index(e.padButton)] = true;
            }
            break;
        case Action::Screenshot:
            shotsDue_.push_back(e.file);
            break;
        case Action::Quit:
            // Only a flag is set, so other events due in the same call still fire.
            quitAsked_ = true;
            break;
    }
}

std::vector<std::string> InputScript::TakeScreenshotsDue() {
    // The list is emptied as it is handed over, so each screenshot is given out once.
    return std::exchange(shotsDue_, {});
}

}  // namespace wf
