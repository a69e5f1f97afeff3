/*
 * Merges keyboard, game pad and on-screen controls into one drive command per frame and hands it
 * to the player's car. Apply runs the frame: it shows the controls of the chosen scheme, places
 * them, reads each device, then presses pause and drives. The on-screen readers test fingers
 * against the boxes just placed, so showing and arranging must come first. The steering wheel and
 * the stick remember across frames which finger holds them, and hiding the controls drops both
 * grips.
 */
#include "platform/input/PlayerControls.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/input/TouchLayout.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenSettings.h"
#include "platform/ui/StickGrip.h"
#include "platform/ui/TextWidget.h"
#include "platform/ui/UiRect.h"
#include "platform/vehicles/DrivableCar.h"
#include "platform/vehicles/PlayerVehicle.h"

namespace wf {

namespace {

constexpr float kIdleOpacity = 0.55f;
/// Pixels from the wheel's centre inside which a finger gives no usable angle.
constexpr float kWheelDeadCentre = 8.0f;
/// A control's label height, as a share of the control's narrower side, and at most (mm).
constexpr float kLabelShare = 0.22f;
constexpr float kTallestLabelMm = 3.5f;
/// The stick's knob across, as a share of its base.
constexpr float kKnobShare = 0.4f;

float Unit(float v) {
    return std::clamp(v, -1.0f, 1.0f);
}

// Opposite inputs cancel while the stronger brake wins: steering 1 from the keys and -0.4 from the
// pad gives 0.6.
DriveCommand Sum(const DriveCommand& a, const DriveCommand& b) {
    return {Unit(a.throttle + b.throttle), Unit(a.steer + b.steer), std::max(a.brake, b.brake)};
}

void SetShown(SceneObject* object, bool shown) {
    // Runs every frame, so the object is touched only when its state really changes.
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

/// Clockwise from straight up on screen, degrees.
float AngleAround(Vec2 centre, Vec2 point) {
    // Screen y grows downwards, hence centre minus point: a finger straight to the right reads 90,
    // one to the left -90.
    return glm::degrees(std::atan2(point.x - centre.x, centre.y - point.y));
}

float Wrapped(float degrees) {
    // Takes the short way round: a finger crossing the bottom from 179 to -179 differs by -358,
    // which becomes a turn of 2.
    return std::remainder(degrees, 360.0f);
}

TouchLayout::Steering SteeringOf(int scheme) {
    switch (scheme) {
        case PlayerControls::kTouchButtons:
            return TouchLayout::Steering::kButtons;
        case PlayerControls::kSteeringWheel:
            return TouchLayout::Steering::kWheel;
        case PlayerControls::kJoystick:
            return TouchLayout::Steering::kStick;
        default:
            return TouchLayout::Steering::kTilt;
    }
}

// Puts a control of a full-screen parent exactly on `box` (window pixels); its label is at most
// `tallestLabel` pixels high.
void Place(const Ref<UiRect>& ref, const UiBox& box, const UiLayout& layout, float tallestLabel) {
    UiRect* rect = ref.Get();
    // A box without width leaves the control as it was.
    if (!rect || box.size.x <= 0.0f) return;
    // Both anchors sit at the parent's origin and the pivot at the control's middle, so
    // anchoredPosition is simply the box's centre. Dividing by the scale turns window pixels into
    // layout units.
    rect->anchorMin = rect->anchorMax = Vec2{0.0f};
    rect->pivot = Vec2{0.5f};
    rect->anchoredPosition = box.Centre() / layout.Scale();
    rect->size = box.size / layout.Scale();
    // A label grows with its control, so it reads the same on a phone as on a monitor.
    if (auto* label = rect->Owner().Get<TextWidget>())
        label->fontSize =
            std::min(std::min(box.size.x, box.size.y) * kLabelShare, tallestLabel) / layout.Scale();
}

bool Down(const InputState& input, Key a, Key b) {
    return input.Down(a) || input.Down(b);
}

}  // namespace

void PlayerControls::SetScheme(ScreenSettings& screen, int scheme) {
    if (scheme < 0 || scheme >= kSchemeCount) {
        Log::Line("Controls " + std::to_string(scheme) + " is none of the four kinds; keeping " +
                  std::to_string(screen.controlScheme));
        return;
    }
    screen.controlScheme = scheme;
}

int PlayerControls::Scheme() const {
    return GetScene().Services().Get<ScreenSettings>().controlScheme;
}

void PlayerControls::Apply(const InputState& input, const UiLayout& layout) {
    const ServiceTable& services = GetScene().Services();
    const PlayerVehicle& player = services.Get<PlayerVehicle>();
    const bool wanted = services.Get<ScreenSettings>().mobileControls && player.Controllable();
    ShowFor(wanted);
    if (wanted) Arrange(layout);
    DriveCommand command = Sum(FromKeys(input), FromPad(input));
    // Keys and pad are already clamped here, so full throttle on both still adds up to 1 and a
    // held brake pedal on screen brings it to 0.
    if (wanted) command = Sum(command, FromScreen(input, layout));
    command_ = command;
    const bool pause =
        input.Pressed(Key::Escape) || input.pad.pressed[static_cast<std::size_t>(PadButton::Start)];
    // Pausing comes before the check for a controllable car, so it works without one. The press
    // goes through the button, and only while that is shown.
    if (Button* button = pauseButton.Get(); pause && button && button->IsShown()) button->Press();
    if (!player.Controllable()) return;
    if (auto* car = player.Current()->Get<DrivableCar>()) car->SetDriveCommand(command_);
}

void PlayerControls::ShowFor(bool wanted) {
    SetShown(onScreen.Get(), wanted);
    if (!wanted) {
        // A finger still down when the controls hide loses the wheel and has to touch it anew once
        // they return.
        wheelHeldBy_.reset();
        stickGrip_.Release();
        return;
    }
    // The index in `schemes` is the scheme number, so the list must keep the order of the scheme
    // constants.
    for (std::size_t i = 0; i < schemes.size(); ++i)
        SetShown(schemes[i].Get(), static_cast<int>(i) == Scheme());
    // The joystick gives throttle as well as steering. FromScreen skips the pedals under the same
    // condition, and the two must agree.
    SetShown(pedals.Get(), Scheme() != kJoystick);
}

void PlayerControls::Arrange(const UiLayout& layout) {
    std::optional<UiBox> clear;
    // Space is kept free only while that rectangle is shown.
    if (UiRect* rect = keepClear.Get(); rect && rect->IsShown()) clear = layout.BoxOf(*rect);
    const float dpi = GetScene().Services().Get<ScreenSettings>().dpi;
    const TouchLayout::Boxes boxes =
        TouchLayout::For(layout.Screen().size, dpi, SteeringOf(Scheme()), clear);
    const float label = kTallestLabelMm * TouchLayout::PixelsPerMm(dpi);
    Place(steerLeft, boxes.steerLeft, layout, label);
    Place(steerRight, boxes.steerRight, layout, label);
    Place(wheel, boxes.wheel, layout, label);
    Place(stickBase, boxes.stick, layout, label);
    Place(gas, boxes.gas, layout, label);
    Place(brake, boxes.brake, layout, label);
    // Only the knob's size is set here; PushStick hands the knob to the grip.
    if (UiRect* knob = stickKnob.Get()) knob->size = boxes.stick.size * kKnobShare / layout.Scale();
}

DriveCommand PlayerControls::FromKeys(const InputState& input) const {
    DriveCommand c;
    c.throttle = (Down(input, Key::Up, Key::W) ? 1.0f : 0.0f) -
                 (Down(input, Key::Down, Key::S) ? 1.0f : 0.0f);
    c.steer = (Down(input, Key::Right, Key::D) ? 1.0f : 0.0f) -
              (Down(input, Key::Left, Key::A) ? 1.0f : 0.0f);
    c.brake = input.Down(Key::Space) ? 1.0f : 0.0f;
    return c;
}

DriveCommand PlayerControls::FromPad(const InputState& input) const {
    const GamePadState& pad = input.pad;
    if (!pad.connected) return {};
    const float x = pad.leftStick.x;
    // What lies beyond the dead zone is stretched back to 0..1, so steering starts from 0 at its
    // edge without a jump. With a dead zone of 0.2, a stick at -0.6 gives 0.4 / 0.8 = 0.5, and
    // copysign makes it -0.5.
    const float live =
        std::abs(x) <= padDeadZone ? 0.0f : (std::abs(x) - padDeadZone) / (1.0f - padDeadZone);
    return {Unit(pad.rightTrigger - pad.leftTrigger), std::copysign(live, x), 0.0f};
}

DriveCommand PlayerControls::FromScreen(const InputState& input, const UiLayout& layout) {
    const std::vector<Pointer> pointers = StickGrip::Pointers(input);
    DriveCommand c;
    switch (Scheme()) {
        case kTouchButtons:
            c.steer = HeldAxis(pointers, layout, steerLeft, steerRight);
            break;
        case kSteeringWheel:
            c.steer = TurnWheel(pointers, layout);
            break;
        case kJoystick: {
            const Vec2 stick = PushStick(pointers, layout);
            c.steer = stick.x;
            c.throttle = stick.y;
            break;
        }
        case kTilt:
            // With tiltFullSteer 0.5, a tilt of 0.25 steers by half. Until an accelerometer
            // reports, steering stays 0.
            if (input.hasTilt) c.steer = Unit(input.tilt.x / tiltFullSteer);
            break;
        default:
            break;
    }
    // The brake pedal is the negative end of the throttle, like the Down key, and leaves `c.brake`
    // at 0.
    if (Scheme() != kJoystick) c.throttle = HeldAxis(pointers, layout, brake, gas);
    return c;
}

float PlayerControls::HeldAxis(const std::vector<Pointer>& pointers, const UiLayout& layout,
                               const Ref<UiRect>& negative, const Ref<UiRect>& positive) {
    // No finger is remembered here: one that slides onto a control presses it, and one that slides
    // off lets go. The check also lights the control, so both sides are asked each frame even when
    // the first is held.
    auto held = [&](const Ref<UiRect>& ref) {
        UiRect* rect = ref.Get();
        if (!rect || !rect->IsShown()) return false;
        const UiBox box = layout.BoxOf(*rect);
        const bool on = std::any_of(pointers.begin(), pointers.end(),
                                    [&](const Pointer& p) { return box.Contains(p.position); });
        rect->opacity = on ? 1.0f : kIdleOpacity;
        return on;
    };
    const float towards = held(positive) ? 1.0f : 0.0f;
    return towards - (held(negative) ? 1.0f : 0.0f);
}

float PlayerControls::TurnWheel(const std::vector<Pointer>& pointers, const UiLayout& layout) {
    UiRect* rect = wheel.Get();
    // A lock of zero or less would make the final division meaningless, so the wheel then steers
    // nothing.
    if (!rect || !rect->IsShown() || wheelLockDegrees <= 0.0f) return 0.0f;
    const UiBox box = layout.BoxOf(*rect);
    const Vec2 centre = box.Centre();
    // The holding finger is followed by id, even outside the wheel's box. With no holder the
    // optional is empty and matches no pointer.
    auto holder = std::find_if(pointers.begin(), pointers.end(),
                               [this](const Pointer& p) { return wheelHeldBy_ == p.id; });
    if (holder == pointers.end()) {
        wheelHeldBy_.reset();
        holder = std::find_if(pointers.begin(), pointers.end(), [&box](const Pointer& p) {
            // Only a finger that lands on the wheel takes it; one sliding in from elsewhere does
            // not.
            return p.began && box.Contains(p.position);
        });
        if (holder != pointers.end()) {
            wheelHeldBy_ = holder->id;
            // Turning is measured from where the finger landed, so the wheel does not jump on
            // being grabbed.
            wheelLastAngle_ = AngleAround(centre, holder->position);
        }
    }
    if (holder == pointers.end()) {
        // Let go, the wheel eases back to centre at the same pace at any frame rate: with
        // wheelReturn 5, 0.1 s leaves about 61% of the turn.
        wheelDegrees_ *= std::exp(-wheelReturn * GetScene().Clock().RealFrameTime());
    } else if (glm::distance(holder->position, centre) > kWheelDeadCentre) {
        const float angle = AngleAround(centre, holder->position);
        // Small turns add up, so the wheel can go past half a circle. Turning beyond the lock is
        // dropped rather than stored: with a lock of 120, 110 + 20 stops at 120, and turning back
        // by 10 gives 110 at once.
        wheelDegrees_ = std::clamp(wheelDegrees_ + Wrapped(angle - wheelLastAngle_),
                                   -wheelLockDegrees, wheelLockDegrees);
        wheelLastAngle_ = angle;
    }
    rect->opacity = wheelHeldBy_ ? 1.0f : kIdleOpacity;
    // A turn about +z shows anticlockwise on screen, so the wheel turns by the opposite angle.
    rect->Owner().placement.localRotation =
        glm::angleAxis(glm::radians(-wheelDegrees_), Vec3{0.0f, 0.0f, 1.0f});
    return wheelDegrees_ / wheelLockDegrees;
}

Vec2 PlayerControls::PushStick(const std::vector<Pointer>& pointers, const UiLayout& layout) {
    UiRect* base = stickBase.Get();
    if (!base || !base->IsShown()) return Vec2{0.0f};
    const Vec2 push = stickGrip_.Push(pointers, *base, stickKnob.Get(), layout);
    base->opacity = stickGrip_.Held() ? 1.0f : kIdleOpacity;
    return push;
}

std::string PlayerControls::CheckSchemes() const {
    // ShowFor matches list positions to scheme numbers, so a shorter list would leave a scheme
    // without its controls.
    if (schemes.size() == kSchemeCount) return "";
    return "schemes lists " + std::to_string(schemes.size()) +
           " objects; it needs one per scheme (4)";
}

void PlayerControls::Describe(ComponentInfoBuilder<PlayerControls>& d) {
    d.Name("PlayerControls");
    d.Field("pauseButton", &PlayerControls::pauseButton);
    d.Field("onScreen", &PlayerControls::onScreen);
    d.Field("schemes", &PlayerControls::schemes);
    d.Field("pedals", &PlayerControls::pedals);
    d.Field("gas", &PlayerControls::gas);
    d.Field("brake", &PlayerControls::brake);
    d.Field("steerLeft", &PlayerControls::steerLeft);
    d.Field("steerRight", &PlayerControls::steerRight);
    d.Field("wheel", &PlayerControls::wheel);
    d.Field("stickBase", &PlayerControls::stickBase);
    d.Field("stickKnob", &PlayerControls::stickKnob);
    d.Field("keepClear", &PlayerControls::keepClear);
    d.Field("wheelLockDegrees", &PlayerControls::wheelLockDegrees);
    d.Field("wheelReturn", &PlayerControls::wheelReturn);
    d.Field("tiltFullSteer", &PlayerControls::tiltFullSteer);
    d.Field("padDeadZone", &PlayerControls::padDeadZone);
    d.Validate(&PlayerControls::CheckSchemes);
}

}  // namespace wf
