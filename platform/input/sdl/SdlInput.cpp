/*
 * Translates SDL's event queue into the engine's InputState. Drain polls until the queue is empty
 * and hands each event to Impl::Apply, which passes it to a handler by type or writes the state
 * itself. Held states change in place, while key edges, mouse motion and wheel travel build up in
 * the caller's state and are not reset here. Impl also owns the SDL handles: one game pad, which
 * follows plugging and unplugging, and an accelerometer looked for at construction. Close and
 * fullscreen wishes come back separately as WindowRequests.
 */
#include "platform/input/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/core/Log.h"

namespace wf {

namespace {

// Scancodes name physical key positions, so W/A/S/D keep their places on other keyboard layouts.
// Both Enter keys give the same Key; unlisted keys give nullopt and ApplyKey drops them.
std::optional<Key> KeyFromScancode(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_W:
            return Key::W;
        case SDL_SCANCODE_A:
            return Key::A;
        case SDL_SCANCODE_S:
            return Key::S;
        case SDL_SCANCODE_D:
            return Key::D;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_F11:
            return Key::F11;
        case SDL_SCANCODE_P:
            return Key::P;
        case SDL_SCANCODE_R:
            return Key::R;
        case SDL_SCANCODE_F:
            return Key::F;
        case SDL_SCANCODE_Q:
            return Key::Q;
        case SDL_SCANCODE_E:
            return Key::E;
        case SDL_SCANCODE_F1:
            return Key::F1;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightControl;
        default:
            return std::nullopt;
    }
}

// Buttons not listed give nullopt, which ApplyPadButton ignores.
std::optional<PadButton> PadButtonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        default:
            return std::nullopt;
    }
}

// Shared by keys and pad buttons: a press or release is an edge only when the held state changes.
template <typename Array>
void SetButton(Array& down, Array& pressed, Array& released, std::size_t index, bool isDown) {
    // Edges are raised here but not lowered, so a key tapped within one Drain ends with down false
    // and both pressed and released true.
    if (down[index] == isDown) return;
    down[index] = isDown;
    (isDown ? pressed : released)[index] = true;
}

float AxisToUnit(Sint16 value) {
    // The negative side of Sint16 reaches one further: -32768 / 32767 is just below -1, and the
    // clamp brings it back.
    return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
}

bool IsAltEnter(const SDL_KeyboardEvent& key) {
    const bool enter =
        key.keysym.scancode == SDL_SCANCODE_RETURN || key.keysym.scancode == SDL_SCANCODE_KP_ENTER;
    // KMOD_ALT covers both the left and the right Alt key.
    return enter && (key.keysym.mod & KMOD_ALT) != 0;
}

void ReleaseAllKeys(InputState& state) {
    for (std::size_t i = 0; i < InputState::kKeyCount; ++i) {
        // Going through SetButton gives each key that was held a released edge and leaves the
        // others untouched.
        SetButton(state.down, state.pressed, state.released, i, false);
    }
}

Touch* FindTouch(InputState& state, std::int64_t id) {
    auto it = std::find_if(state.touches.begin(), state.touches.end(),
                           [id](const Touch& t) { return t.id == id; });
    // The pointer reaches into the touches vector, so it is good only until an entry is added or
    // removed.
    return it == state.touches.end() ? nullptr : &*it;
}

void ApplyFinger(const SDL_TouchFingerEvent& finger, Uint32 type, InputState& state,
                 Vec2 drawableSize) {
    const std::int64_t id = static_cast<std::int64_t>(finger.fingerId);
    // SDL gives finger positions as fractions of the window: 0.25 across a 1920 pixel wide
    // drawable is x = 480.
    const Vec2 position{finger.x * drawableSize.x, finger.y * drawableSize.y};
    Touch* touch = FindTouch(state, id);
    if (type == SDL_FINGERDOWN) {
        if (touch == nullptr) {
            state.touches.push_back({id, position, TouchPhase::Began});
            return;
        }
        // The id is still listed, for instance as Ended from an earlier touch, so its entry is
        // reused and an id appears just once.
        touch->phase = TouchPhase::Began;
    }
    if (touch == nullptr) return;  // a finger that went down before the window saw it
    touch->position = position;
    if (type == SDL_FINGERUP) touch->phase = TouchPhase::Ended;
    // Began outlasts motion that follows it, since PointerDrag starts following a finger only when
    // it sees that phase. The position has moved on all the same.
    if (type == SDL_FINGERMOTION && touch->phase != TouchPhase::Began)
        touch->phase = TouchPhase::Moved;
}

}  // namespace

struct SdlInput::Impl {
    // Owned: opened by OpenPad, closed by ClosePad or by ~SdlInput. Null while no pad is in use.
    SDL_GameController* pad = nullptr;
    // SDL's instance id of the open pad, which stays the same while device indices shift; -1
    // without a pad.
    SDL_JoystickID padId = -1;
    // Stays null when no accelerometer is found or none opens.
    SDL_Sensor* accelerometer = nullptr;

    void OpenPad(int deviceIndex, InputState& state) {
        // The first pad keeps its place; others are passed over while it is open.
        if (pad != nullptr || !SDL_IsGameController(deviceIndex)) return;
        pad = SDL_GameControllerOpen(deviceIndex);
        if (pad == nullptr) {
            Log::Line(std::string("Input: could not open game pad: ") + SDL_GetError());
            return;
        }
        padId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        // Starts from a blank state so that nothing carries over from an earlier pad.
        state.pad = GamePadState{};
        state.pad.connected = true;
        Log::Line(std::string("Input: game pad ") + SDL_GameControllerName(pad));
    }

    void ClosePad(SDL_JoystickID id, InputState& state) {
        // Losing a pad other than the open one changes nothing.
        if (pad == nullptr || id != padId) return;
        SDL_GameControllerClose(pad);
        pad = nullptr;
        padId = -1;
        // Sticks, triggers and held buttons go back to rest at once, so an unplugged pad cannot
        // leave the car driving.
        state.pad = GamePadState{};
        // A pad passed over earlier sends no second added event, so the remaining devices are
        // searched here. A successful OpenPad sets `pad` and ends the loop; a failed one lets it
        // go on.
        for (int i = 0; i < SDL_NumJoysticks() && pad == nullptr; ++i) OpenPad(i, state);
    }

    void OpenAccelerometer() {
        // If opening one sensor fails the pointer is still null, and the next accelerometer is
        // tried.
        for (int i = 0; i < SDL_NumSensors() && accelerometer == nullptr; ++i) {
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accelerometer = SDL_SensorOpen(i);
        }
    }

    void ApplyPadAxis(const SDL_ControllerAxisEvent& axis, InputState& state) const {
        const float value = AxisToUnit(axis.value);
        switch (axis.axis) {
            case SDL_CONTROLLER_AXIS_LEFTX:
                state.pad.leftStick.x = value;
                break;
            case SDL_CONTROLLER_AXIS_LEFTY:
                state.pad.leftStick.y = -value;
                break;  // SDL's y points down
            case SDL_CONTROLLER_AXIS_RIGHTX:
                state.pad.rightStick.x = value;
                break;
            case SDL_CONTROLLER_AXIS_RIGHTY:
                state.pad.rightStick.y = -value;
                break;
            case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                // A trigger moves one way from rest, so its range is 0..1 rather than a stick's
                // -1..1.
                state.pad.leftTrigger = std::max(value, 0.0f);
                break;
            case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                state.pad.rightTrigger = std::max(value, 0.0f);
                break;
            default:
                break;
        }
    }

    void ApplyPadButton(const SDL_ControllerButtonEvent& button, InputState& state) const {
        if (auto which = PadButtonFromSdl(button.button)) {
            GamePadState& p = state.pad;
            SetButton(p.down, p.pressed, p.released, static_cast<std::size_t>(*which),
                      button.state == SDL_PRESSED);
        }
    }

    void ApplyKey(const SDL_KeyboardEvent& key, InputState& state, WindowRequests& requests) const {
        const bool isDown = key.type == SDL_KEYDOWN;
        // Besides stopping a held F11 from toggling over and over, this keeps a key released by
        // ReleaseAllKeys from counting as pressed again through its repeats.
        if (isDown && key.repeat != 0) return;
        if (isDown && (key.keysym.scancode == SDL_SCANCODE_F11 || IsAltEnter(key)))
            requests.toggleFullscreen = true;
        // The matching key-up still goes through, and SetButton ignores it because Enter was not
        // marked as held.
        if (isDown && IsAltEnter(key)) return;  // so that a menu does not also take it as a confirm
        if (auto which = KeyFromScancode(key.keysym.scancode)) {
            SetButton(state.down, state.pressed, state.released, static_cast<std::size_t>(*which),
                      isDown);
        }
    }

    void ApplyMouseButton(const SDL_MouseButtonEvent& button, InputState& state,
                          Vec2 pointScale) const {
        // Window points become drawable pixels: at a scale of 2, (100, 50) becomes (200, 100). Set
        // before the button checks, so a press carries its own position.
        state.pointer =
            Vec2{static_cast<float>(button.x), static_cast<float>(button.y)} * pointScale;
        const bool isDown = button.state == SDL_PRESSED;
        // The right button has a held state but no edges.
        if (button.button == SDL_BUTTON_RIGHT) state.pointerRightDown = isDown;
        if (button.button != SDL_BUTTON_LEFT) return;
        // Same rule as SetButton: without a change there is no edge.
        if (state.pointerDown == isDown) return;
        state.pointerDown = isDown;
        (isDown ? state.pointerPressed : state.pointerReleased) = true;
    }

    void Apply(const SDL_Event& e, InputState& state, Vec2 pointScale, Vec2 drawableSize,
               WindowRequests& requests) {
        switch (e.type) {
            case SDL_QUIT:
                requests.close = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) requests.close = true;
                // A key let go while another window has the focus may send no key-up here and
                // would otherwise stay held.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAllKeys(state);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                ApplyKey(e.key, state, requests);
                break;
            case SDL_MOUSEMOTION:
                state.pointer =
                    Vec2{static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)} *
                    pointScale;
                // Touches arrive as mouse motion too; only a real mouse turns a look camera.
                if (e.motion.which != SDL_TOUCH_MOUSEID) {
                    // Summed, as several motions can arrive in one Drain. y is negated so that up
                    // is positive, unlike `pointer`, whose y grows downwards.
                    state.pointerMotion += Vec2{static_cast<float>(e.motion.xrel),
                                                -static_cast<float>(e.motion.yrel)} *
                                           pointScale;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                ApplyMouseButton(e.button, state, pointScale);
                break;
            case SDL_MOUSEWHEEL:
                // A flipped wheel reports the opposite sign, so -1 becomes 1. preciseY also
                // carries the fractions of a notch that smooth wheels send.
                state.wheel +=
                    e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                ApplyFinger(e.tfinger, e.type, state, drawableSize);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // `which` is a device index when a pad is added but an instance id when one is
                // removed, which is why OpenPad and ClosePad take different types.
                OpenPad(e.cdevice.which, state);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                ClosePad(e.cdevice.which, state);
                break;
            case SDL_CONTROLLERAXISMOTION:
                ApplyPadAxis(e.caxis, state);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                ApplyPadButton(e.cbutton, state);
                break;
            case SDL_SENSORUPDATE:
                // The sensor reports m/s², turned here into g: 4.9 gives about 0.5. Shaking can
                // exceed 1 g, hence the clamp.
                state.tilt = {std::clamp(e.sensor.data[0] / SDL_STANDARD_GRAVITY, -1.0f, 1.0f),
                              std::clamp(e.sensor.data[1] / SDL_STANDARD_GRAVITY, -1.0f, 1.0f)};
                // Set by the first reading and not cleared here, so false means that no
                // accelerometer has reported yet.
                state.hasTilt = true;
                break;
            default:
                break;
        }
    }
};

SdlInput::SdlInput() : impl_(std::make_unique<Impl>()) {
    // SDL's sensor subsystem must already be running, or none is found. Pads need no search here,
    // because SDL also sends an added event for those connected at the start.
    impl_->OpenAccelerometer();
}

SdlInput::~SdlInput() {
    // Impl holds plain SDL handles with no destructor of their own, so they are closed here, which
    // has to happen before SDL shuts down.
    if (impl_->pad != nullptr) SDL_GameControllerClose(impl_->pad);
    if (impl_->accelerometer != nullptr) SDL_SensorClose(impl_->accelerometer);
}

WindowRequests SdlInput::Drain(InputState& state, Vec2 pointScale, Vec2 drawableSize) {
    // Fresh on each call, so a request is reported by just the one Drain that met its event.
    WindowRequests requests;
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) impl_->Apply(e, state, pointScale, drawableSize, requests);
    return requests;
}

}  // namespace wf
