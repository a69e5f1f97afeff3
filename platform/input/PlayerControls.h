#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/InputState.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/ui/StickGrip.h"
#include "platform/ui/UiLayout.h"
#include "platform/vehicles/DriveTypes.h"

namespace wf {

class Button;
class SceneObject;
class ScreenSettings;
class UiRect;

/// The player's hands on the car. Keys always work (arrows or W/A/S/D drive, Space brakes,
/// Esc presses the pause button), so does the first game pad (left stick steers, right trigger
/// drives, left trigger reverses, Start pauses). When ScreenSettings asks for on-screen
/// controls and the player can drive, the scheme chosen in the settings is shown as interface
/// widgets that the mouse and fingers work: 0 touch buttons (left, right and pedals),
/// 1 steering wheel (dragged round its centre, with pedals), 2 joystick (steers and drives),
/// 3 tilt (the accelerometer steers, or the keys where there is none, with pedals). A control
/// in use is drawn at full opacity, the others dimmed. The controls are laid out by TouchLayout,
/// in millimetres of the display (ScreenSettings::dpi), every frame they show.
class PlayerControls : public Component {
  public:
    enum Scheme {
        kTouchButtons = 0,
        kSteeringWheel = 1,
        kJoystick = 2,
        kTilt = 3,
        kSchemeCount = 4
    };

    Ref<Button> pauseButton;
    /// Root of every on-screen control; shown only while they are wanted.
    Ref<SceneObject> onScreen;
    /// One object per scheme, in scheme order; only the chosen one is shown.
    std::vector<Ref<SceneObject>> schemes;
    /// Gas and brake pedals, shown with every scheme but the joystick.
    Ref<SceneObject> pedals;
    Ref<UiRect> gas;
    Ref<UiRect> brake;  ///< brakes, then reverses, like the Down key
    Ref<UiRect> steerLeft;
    Ref<UiRect> steerRight;
    Ref<UiRect> wheel;
    Ref<UiRect> stickBase;
    Ref<UiRect> stickKnob;  ///< a child of stickBase, anchored at its centre
    /// A button of the scene the pedals keep clear of while it shows (the career's fire button);
    /// may be left unset.
    Ref<UiRect> keepClear;
    float wheelLockDegrees = 120.0f;  ///< wheel turn for full steering, either way
    float wheelReturn = 10.0f;        ///< 1/s: how fast a released wheel turns back
    float tiltFullSteer = 0.45f;      ///< sideways gravity, in g, for full steering
    float padDeadZone = 0.15f;        ///< stick travel (0..1) that does nothing

    /// The on-screen scheme for every scene of the engine that holds `screen`: saved "Controls",
    /// set at start and by the settings. Values other than 0..3 are logged and change nothing.
    static void SetScheme(ScreenSettings& screen, int scheme);
    /// The scheme in force in this component's engine.
    int Scheme() const;

    /// One frame of input, before the engine's frame (the window runner calls it): shows or hides
    /// the on-screen controls, reads every way of driving and, while the player's vehicle is
    /// controllable, gives it the drive command.
    void Apply(const InputState& input, const UiLayout& layout);
    /// What the last Apply asked of the car.
    const DriveCommand& Command() const { return command_; }

    static void Describe(ComponentInfoBuilder<PlayerControls>& d);

  private:
    using Pointer = StickGrip::Pointer;

    std::string CheckSchemes() const;
    void ShowFor(bool wanted);
    void Arrange(const UiLayout& layout);
    DriveCommand FromKeys(const InputState& input) const;
    DriveCommand FromPad(const InputState& input) const;
    DriveCommand FromScreen(const InputState& input, const UiLayout& layout);
    float HeldAxis(const std::vector<Pointer>& pointers, const UiLayout& layout,
                   const Ref<UiRect>& negative, const Ref<UiRect>& positive);
    float TurnWheel(const std::vector<Pointer>& pointers, const UiLayout& layout);
    Vec2 PushStick(const std::vector<Pointer>& pointers, const UiLayout& layout);

    DriveCommand command_;
    std::optional<std::int64_t> wheelHeldBy_;
    StickGrip stickGrip_;
    float wheelDegrees_ = 0.0f;
    float wheelLastAngle_ = 0.0f;
};

}  // namespace wf
