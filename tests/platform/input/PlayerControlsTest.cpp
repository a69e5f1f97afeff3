/*
 * Feeds made-up keys, pad, touches, mouse and tilt to the shipped controls and checks the drive
 * command that results, the car that receives it and the interface objects that show, turn or
 * move. SetUp opens the shipped document with a few objects added. A test then registers the car
 * with Drive, picks its settings and steps with Frame, which runs the engine, edits the shared
 * input_ and applies it. Input stays in input_ between frames, so what one step holds a later step
 * has to release. Tests that aim fingers run an empty frame first, because the controls are placed
 * when the input is applied.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/input/PlayerControls.h"
#include "platform/input/TouchLayout.h"
#include "platform/ui/UiRect.h"
#include "platform/vehicles/DrivableCar.h"
#include "tests/support/WindowFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

// Frame applies the controls with this layout, and Centre and Radius read their boxes back with
// it. With two different windows the touches would miss the controls.
const UiLayout kLayout({1280, 720});
constexpr const char* kOnScreen = "/Controls/OnScreen";

// Reads the file the game ships, so an edit to it is tested here too. If the file cannot be
// opened, parse sees empty input and throws.
json ShippedControls() {
    std::ifstream in(std::string(WF_ASSETS_DIR) + "/scenes/GamePlay.controls.json");
    return json::parse(in);
}

/// The shipped on-screen controls, a pause button that counts its presses, and a car on a floor.
class PlayerControlsTest : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        Open(Document(ShippedControls()));
    }
    // Takes the controls as an argument so that a test can pass an altered document. The result
    // carries just the objects list, so other top-level keys are dropped.
    static json Document(const json& controls) {
        // A copy, so the pushes below leave the caller's document as it was.
        json objects = controls["objects"];
        objects.push_back(CounterObject());
        // The career's fire button, at the place its own scene gives it.
        const json fireRect = {{"type", "UiRect"},
                               {"anchorMin", {1, 1}},
                               {"anchorMax", {1, 1}},
                               {"anchoredPosition", {-120, -140}},
                               {"size", {170, 170}}};
        // A list of one is spelled json::array, because braces around a single json value can be
        // read as that value itself.
        const json fire = {{"name", "FireButton"}, {"components", json::array({fireRect})}};
        objects.push_back({{"name", "Career"},
                           {"components", json::array({FullScreen()})},
                           {"children", json::array({fire})}});
        objects.push_back({{"name", "HUD"},
                           {"components", {FullScreen()}},
                           {"children", {ButtonObject("PauseButton", {1232, 48}, {64, 64})}}});
        objects.push_back({{"name", "Floor"},
                           {"position", {0, -0.5, 0}},
                           {"scale", {100, 1, 100}},
                           {"components", {{{"type", "BoxCollider"}}}}});
        objects.push_back(
            {{"name", "Car"},
             {"position", {0, 0.6, 0}},
             {"components",
              {{{"type", "PhysicalBody"}, {"mass", 1400}}, {{"type", "DrivableCar"}}}}});
        return {{"objects", objects}};
    }

    PlayerControls& Controls() { return *At("/Controls").Get<PlayerControls>(); }
    DrivableCar& Car() { return *At("/Car").Get<DrivableCar>(); }
    // The controllable flag decides whether the car receives the command. Drive can be called
    // again with another flag, as the scheme test does for its rows.
    void Drive(bool controllable = true) {
        Service<PlayerVehicle>().Register(At("/Car"), {.controllable = controllable});
    }
    void OnScreenWanted() { Service<ScreenSettings>().mobileControls = true; }
    // In window pixels, as of the last Apply, which places the controls. Call it after a frame
    // that shows the control.
    Vec2 Centre(const std::string& path) { return kLayout.BoxOf(*At(path).Get<UiRect>()).Centre(); }
    float Radius(const std::string& path) {
        return kLayout.BoxOf(*At(path).Get<UiRect>()).size.x * 0.5f;
    }

    /// One frame: the engine runs, then the controls read `change`d input.
    const DriveCommand& Frame(const std::function<void(InputState&)>& change) {
        // A fixed sixtieth of a second, so 60 calls make one second of engine time. The engine
        // steps before the input changes, so the command returned answers this frame's input.
        engine_->Frame(1.0f / 60.0f);
        NextFrame(input_, change);
        Controls().Apply(input_, kLayout);
        // Handed out by reference: check it before the next Frame, which works out a new command.
        return Controls().Command();
    }
    // Adds to the keys already held and releases none, so the tables of cases clear `down` before
    // calling it.
    static void Hold(InputState& in, std::initializer_list<Key> keys) {
        for (Key k : keys) in.down[static_cast<std::size_t>(k)] = true;
    }

    // Lives across frames: tests rewrite touches[0] and rely on the touch of an earlier frame
    // still being there.
    InputState input_;
};

// Uses EXPECT, so one wrong value does not hide the other two, and `what` tells which step or
// table row failed.
void ExpectCommand(const DriveCommand& c, float throttle, float steer, float brake,
                   const std::string& what) {
    EXPECT_NEAR(c.throttle, throttle, 1e-3f) << what;
    EXPECT_NEAR(c.steer, steer, 1e-3f) << what;
    EXPECT_NEAR(c.brake, brake, 1e-3f) << what;
}

TEST_F(PlayerControlsTest, KeysDriveTheCar) {
    Drive();
    struct Case {
        // Only a view of the keys. The arrays behind it live as long as `cases`, because the rows
        // are brace-initialised in place.
        std::initializer_list<Key> keys;
        float throttle = 0, steer = 0, brake = 0;
        const char* what = "";
    };
    // Two keys for one direction count once: Up, W and Down give 1 - 1 = 0, where adding up the
    // keys would leave 2 - 1 = 1. The last row also shows that space lets go of the brake.
    const Case cases[] = {
        {{Key::Up}, 1, 0, 0, "up"},
        {{Key::W, Key::D}, 1, 1, 0, "W and D"},
        {{Key::Down, Key::Left}, -1, -1, 0, "down and left"},
        {{Key::S, Key::A, Key::Right}, -1, 0, 0, "left and right cancel"},
        {{Key::Up, Key::W, Key::Down}, 0, 0, 0, "both ways of forward against back"},
        {{Key::Space}, 0, 0, 1, "space brakes"},
        {{}, 0, 0, 0, "nothing held"},
    };
    for (const Case& c : cases) {
        ExpectCommand(Frame([&](InputState& in) {
                          in.down.fill(false);
                          Hold(in, c.keys);
                      }),
                      c.throttle, c.steer, c.brake, c.what);
        // The command reaches a controllable car within the same Apply, so no further frame is
        // needed.
        ExpectCommand(Car().Command(), c.throttle, c.steer, c.brake,
                      std::string(c.what) + ", at the car");
    }
}

TEST_F(PlayerControlsTest, ThePadSteersPastItsDeadZoneAndDrivesWithTheTriggers) {
    Drive();
    struct Case {
        float stickX, right, left;
        bool up;
        float throttle, steer;
        const char* what;
    };
    // The travel past the dead zone is stretched to the full range. With a dead zone of 0.15, a
    // stick at 0.575 gives (0.575 - 0.15) / 0.85 = 0.5. The triggers subtract, 1 - 0.25 = 0.75,
    // and a key plus a full trigger gives 1, not 2.
    const Case cases[] = {
        {0.1f, 0, 0, false, 0, 0, "inside the dead zone"},
        {-1.0f, 0, 0, false, 0, -1, "full left"},
        {0.575f, 0, 0, false, 0, 0.5f, "half way past the dead zone"},
        {0, 1, 0.25f, false, 0.75f, 0, "right trigger less left trigger"},
        {0, 0, 1, false, -1, 0, "left trigger reverses"},
        {0, 1, 0, true, 1, 0, "keys and pad together stay within full throttle"},
    };
    for (const Case& c : cases) {
        ExpectCommand(Frame([&](InputState& in) {
                          in.down.fill(false);
                          if (c.up) Hold(in, {Key::Up});
                          in.pad.connected = true;
                          in.pad.leftStick = {c.stickX, 0};
                          in.pad.rightTrigger = c.right;
                          in.pad.leftTrigger = c.left;
                      }),
                      c.throttle, c.steer, 0, c.what);
    }
    ExpectCommand(Frame([](InputState& in) {
                      in.down.fill(false);
                      // Drops the connected pad the last row left in input_, so that the trigger
                      // is pulled on a pad that is not connected.
                      in.pad = GamePadState{};
                      in.pad.rightTrigger = 1;
                  }),
                  0, 0, 0, "a pad that is not connected does nothing");
}

TEST_F(PlayerControlsTest, ACarThatIsNotControllableKeepsItsCommand) {
    Drive(false);
    DriveCommand parked;
    parked.brake = 1;
    // A full brake differs from what the Up key asks for, so an overwritten command would show in
    // both throttle and brake.
    Car().SetDriveCommand(parked);
    ExpectCommand(Frame([](InputState& in) { Hold(in, {Key::Up}); }), 1, 0, 0,
                  "the controls still read the keys");
    ExpectCommand(Car().Command(), 0, 0, 1, "the car is left alone");
}

TEST_F(PlayerControlsTest, OnScreenControlsShowForTheChosenSchemeWhileThePlayerDrives) {
    struct Case {
        bool wanted;
        bool controllable;
        int scheme;
        const char* shown;  // the scheme object shown, "" for none
        bool pedals;
    };
    // The stick gives throttle as well as steering, so it is the one scheme shown without pedals.
    // The first two rows each lack one of the two conditions, and then nothing may show.
    const Case cases[] = {
        {false, true, 0, "", false},      {true, false, 0, "", false},
        {true, true, 0, "Buttons", true}, {true, true, 1, "Wheel", true},
        {true, true, 2, "Stick", false},  {true, true, 3, "Tilt", true},
    };
    for (const Case& c : cases) {
        // The settings outlast a row, so each row sets the wish, the flag and the scheme before
        // its frame.
        Service<ScreenSettings>().mobileControls = c.wanted;
        Drive(c.controllable);
        PlayerControls::SetScheme(Service<ScreenSettings>(), c.scheme);
        Frame([](InputState&) {});
        const std::string what = "scheme " + std::to_string(c.scheme) +
                                 (c.wanted ? " wanted" : " not wanted") +
                                 (c.controllable ? "" : ", not controllable");
        EXPECT_EQ(At(kOnScreen).ActiveInHierarchy(), std::string(c.shown) != "") << what;
        for (const char* name : {"Buttons", "Wheel", "Stick", "Tilt"}) {
            // Compared as strings, since two char pointers would compare addresses. An empty
            // `shown` equals none of the four names, so all four must then be hidden.
            EXPECT_EQ(At(std::string(kOnScreen) + "/" + name).ActiveInHierarchy(),
                      std::string(c.shown) == name)
                << what << ": " << name;
        }
        EXPECT_EQ(At(std::string(kOnScreen) + "/Pedals").ActiveInHierarchy(), c.pedals) << what;
    }
}

// No scheme is chosen here, so the test relies on the settings starting out with the touch
// buttons.
TEST_F(PlayerControlsTest, TouchButtonsAndPedalsWorkWithFingersAndTheMouse) {
    OnScreenWanted();
    Drive();
    // Shows and places the controls, so that the centres read next are where the fingers must
    // land.
    Frame([](InputState&) {});
    const Vec2 left = Centre("/Controls/OnScreen/Buttons/Left");
    const Vec2 gas = Centre("/Controls/OnScreen/Pedals/Gas");
    ExpectCommand(Frame([&](InputState& in) {
                      in.touches = {{1, left, TouchPhase::Began}, {2, gas, TouchPhase::Began}};
                  }),
                  1, -1, 0, "two fingers: left and gas");
    EXPECT_FLOAT_EQ(At("/Controls/OnScreen/Buttons/Left").Get<UiRect>()->opacity, 1.0f)
        << "held: lit";
    EXPECT_LT(At("/Controls/OnScreen/Buttons/Right").Get<UiRect>()->opacity, 1.0f)
        << "idle: dimmed";
    ExpectCommand(Frame([](InputState& in) { in.touches.clear(); }), 0, 0, 0, "fingers lifted");
    const Vec2 brake = Centre("/Controls/OnScreen/Pedals/Brake");
    // The mouse acts as a finger on the pedal. Held on the brake it gives throttle -1 and leaves
    // the brake value at 0.
    ExpectCommand(Frame([&](InputState& in) {
                      in.pointer = brake;
                      in.pointerDown = in.pointerPressed = true;
                  }),
                  -1, 0, 0, "the mouse held on the brake reverses");
    ExpectCommand(Car().Command(), -1, 0, 0, "at the car");
}

/// The on-screen angle of an interface object, clockwise, as the renderer reads it.
float ScreenDegrees(const Quat& q) {
    // Follows where the object's up direction ends. With x as the first argument the angle counts
    // from up towards the right: unturned gives atan2(0, 1) = 0, a quarter turn clockwise gives
    // atan2(1, 0) = 90. Past half a turn it wraps to negative angles.
    const Vec3 ey = q * Vec3{0, 1, 0};
    return glm::degrees(std::atan2(ey.x, ey.y));
}

TEST_F(PlayerControlsTest, TheWheelTurnsWithTheFingerThatGrabbedItAndSpringsBack) {
    OnScreenWanted();
    Drive();
    PlayerControls::SetScheme(Service<ScreenSettings>(), PlayerControls::kSteeringWheel);
    Frame([](InputState&) {});
    const std::string rim = "/Controls/OnScreen/Wheel/Rim";
    const Vec2 c = Centre(rim);
    // Four fifths of the way out, so the touches land on the wheel and not on its very edge.
    const float r = Radius(rim) * 0.8f;
    // Read from the component, so the expected steering follows the shipped value. The steps below
    // need a lock of at least 90 degrees and no more than about 270.
    const float lock = Controls().wheelLockDegrees;
    Frame([&](InputState& in) { in.touches = {{3, c + Vec2{0, -r}, TouchPhase::Began}}; });
    // Window y grows downwards, so the finger goes from the top, {0, -r}, to the right, {r, 0}.
    ExpectCommand(Frame([&](InputState& in) {
                      in.touches[0] = {3, c + Vec2{r, 0}, TouchPhase::Moved};
                  }),
                  0, 90.0f / lock, 0, "a quarter turn clockwise");
    EXPECT_NEAR(ScreenDegrees(At(rim).placement.localRotation), 90.0f, 0.5f)
        << "drawn turned with the finger";
    // Over the top to the far left: the turn stops at the lock.
    Frame([&](InputState& in) { in.touches[0] = {3, c + Vec2{0, r}, TouchPhase::Moved}; });
    // The finger has now gone 90 + 90 + 90 degrees in steps of less than half a turn, so the
    // direction stays clear. Far left taken by itself would read as a quarter turn to the left;
    // steer 1 shows that the turn is added up.
    ExpectCommand(Frame([&](InputState& in) {
                      in.touches[0] = {3, c + Vec2{-r, 0.01f}, TouchPhase::Moved};
                  }),
                  0, 1, 0, "held at the lock");
    Frame([](InputState& in) { in.touches.clear(); });
    // The wheel comes back over several frames, unlike the joystick, so the test waits 60 / 60 = 1
    // second.
    for (int i = 0; i < 60; ++i) Frame([](InputState&) {});
    EXPECT_NEAR(Controls().Command().steer, 0.0f, 0.01f)
        << "a second after letting go it is straight again";
    // A finger that lands beside the wheel and slides onto it does not take it.
    Frame([&](InputState& in) { in.touches = {{4, c + Vec2{3 * r, -r}, TouchPhase::Began}}; });
    // The same path from top to right that steered before. Finger 4 came down 3 * r to the side,
    // which is 2.4 times the wheel's radius, so it has not grabbed the wheel.
    Frame([&](InputState& in) { in.touches[0] = {4, c + Vec2{0, -r}, TouchPhase::Moved}; });
    ExpectCommand(Frame([&](InputState& in) {
                      in.touches[0] = {4, c + Vec2{r, 0}, TouchPhase::Moved};
                  }),
                  0, 0, 0, "slid on from outside");
}

TEST_F(PlayerControlsTest, TheJoystickKnobFollowsTheFingerWithinItsBase) {
    OnScreenWanted();
    Drive();
    PlayerControls::SetScheme(Service<ScreenSettings>(), PlayerControls::kJoystick);
    Frame([](InputState&) {});
    const std::string base = "/Controls/OnScreen/Stick/Base";
    const Vec2 c = Centre(base);
    const float r = Radius(base);
    Frame([&](InputState& in) { in.touches = {{5, c, TouchPhase::Began}}; });
    // Steering is the knob's offset divided by the base's radius: 0.5 * r / r = 0.5.
    ExpectCommand(Frame([&](InputState& in) {
                      in.touches[0] = {5, c + Vec2{r * 0.5f, 0}, TouchPhase::Moved};
                  }),
                  0, 0.5f, 0, "half way right");
    const DriveCommand& far = Frame([&](InputState& in) {
        in.touches[0] = {5, c + Vec2{3 * r, -3 * r}, TouchPhase::Moved};
    });
    // The offset (3r, -3r) is cut to length r but keeps its direction, so each part is the square
    // root of 0.5, about 0.707. Up is negative y and drives forward.
    ExpectCommand(far, std::sqrt(0.5f), std::sqrt(0.5f), 0, "far up and right: held at the rim");
    // anchoredPosition is in interface units and r in pixels, hence the division by the scale.
    EXPECT_NEAR(glm::length(At(base + "/Knob").Get<UiRect>()->anchoredPosition),
                r / kLayout.Scale(), 0.01f)
        << "the knob sits on the rim";
    ExpectCommand(Frame([](InputState& in) { in.touches.clear(); }), 0, 0, 0, "let go");
    EXPECT_EQ(At(base + "/Knob").Get<UiRect>()->anchoredPosition, Vec2(0, 0));
}

TEST_F(PlayerControlsTest, TheShippedControlsSitWhereTheTouchLayoutPutsThemClearOfTheFireButton) {
    OnScreenWanted();
    Drive();
    // Must equal the 326 passed to TouchLayout::For and used in the size check: 9 mm is 9 * 326 /
    // 25.4, about 115.5 pixels.
    Service<ScreenSettings>().dpi = 326.0f;  // a phone
    struct Case {
        int scheme;
        std::vector<std::string> controls;
    };
    const std::string on = "/Controls/OnScreen/";
    for (const Vec2 window : {Vec2{720, 1280}, Vec2{1280, 720}}) {
        const UiLayout layout(window);
        for (const Case& c : {Case{PlayerControls::kTouchButtons,
                                   {on + "Buttons/Left", on + "Buttons/Right", on + "Pedals/Gas",
                                    on + "Pedals/Brake"}},
                              Case{PlayerControls::kSteeringWheel,
                                   {on + "Wheel/Rim", on + "Pedals/Gas", on + "Pedals/Brake"}},
                              Case{PlayerControls::kJoystick, {on + "Stick/Base"}}}) {
            PlayerControls::SetScheme(Service<ScreenSettings>(), c.scheme);
            // Spelled out instead of calling Frame, which would apply kLayout and not this
            // window's layout.
            engine_->Frame(1.0f / 60.0f);
            Controls().Apply(input_, layout);
            const UiBox fire = layout.BoxOf(*At("/Career/FireButton").Get<UiRect>());
            // Worked out directly from the same window, dpi and fire button, to compare with where
            // Apply put the pedals.
            const TouchLayout::Boxes wanted = TouchLayout::For(
                window, 326.0f,
                c.scheme == PlayerControls::kTouchButtons    ? TouchLayout::Steering::kButtons
                : c.scheme == PlayerControls::kSteeringWheel ? TouchLayout::Steering::kWheel
                                                             : TouchLayout::Steering::kStick,
                fire);
            for (const std::string& path : c.controls) {
                const UiBox box = layout.BoxOf(*At(path).Get<UiRect>());
                EXPECT_GE(std::min(box.size.x, box.size.y), 9.0f * 326.0f / 25.4f - 0.01f) << path;
                // Two boxes overlap when their spans cross on both axes. The comparisons are
                // strict, so boxes that share an edge pass.
                EXPECT_FALSE(
                    box.min.x < fire.min.x + fire.size.x && fire.min.x < box.min.x + box.size.x &&
                    box.min.y < fire.min.y + fire.size.y && fire.min.y < box.min.y + box.size.y)
                    << path << " covers the fire button in " << window.x << "x" << window.y;
            }
            const UiBox gas = layout.BoxOf(*At(on + "Pedals/Gas").Get<UiRect>());
            if (c.scheme != PlayerControls::kJoystick) {
                EXPECT_NEAR(gas.min.x, wanted.gas.min.x, 0.01f);
                EXPECT_NEAR(gas.size.y, wanted.gas.size.y, 0.01f);
            }
        }
    }
    // The loops end on the 1280x720 window with the joystick, so the stick is still placed for
    // kLayout here. Reordering either list would break this.
    const UiBox base = kLayout.BoxOf(*At(on + "Stick/Base").Get<UiRect>());
    const UiBox knob = kLayout.BoxOf(*At(on + "Stick/Base/Knob").Get<UiRect>());
    EXPECT_LT(knob.size.x, base.size.x) << "the knob sits inside its base";
}

TEST_F(PlayerControlsTest, TiltSteersWhenThereIsAnAccelerometerAndTheKeysOtherwise) {
    OnScreenWanted();
    Drive();
    PlayerControls::SetScheme(Service<ScreenSettings>(), PlayerControls::kTilt);
    const float full = Controls().tiltFullSteer;
    ExpectCommand(Frame([](InputState& in) { Hold(in, {Key::Left}); }), 0, -1, 0,
                  "no accelerometer: the keys");
    ExpectCommand(Frame([&](InputState& in) {
                      // Left is still held from the frame before and has to be let go, so that the
                      // tilt alone accounts for the steering.
                      in.down.fill(false);
                      in.hasTilt = true;
                      in.tilt = {full * 0.5f, 0};
                  }),
                  0, 0.5f, 0, "half tilt");
    // hasTilt stays set from the frame before. The tilt is held to -1 as long as tiltFullSteer is
    // at most 0.9.
    ExpectCommand(Frame([](InputState& in) { in.tilt = {-0.9f, 0}; }), 0, -1, 0, "past full tilt");
}

TEST_F(PlayerControlsTest, EscapeAndThePadsStartPressThePauseButtonWhileItIsShown) {
    Drive();
    Frame([](InputState& in) { in.pressed[static_cast<std::size_t>(Key::Escape)] = true; });
    EXPECT_EQ(Presses(), 1);
    Frame(
        [](InputState& in) { in.pad.pressed[static_cast<std::size_t>(PadButton::Start)] = true; });
    EXPECT_EQ(Presses(), 2);
    // The count is a running total, so it has to stay at 2 after the next Escape.
    At("/HUD/PauseButton").SetActive(false);
    Frame([](InputState& in) { in.pressed[static_cast<std::size_t>(Key::Escape)] = true; });
    EXPECT_EQ(Presses(), 2) << "a hidden pause button cannot be pressed";
}

TEST_F(PlayerControlsTest, AnUnknownSchemeIsLoggedAndChangesNothing) {
    // Starts from a scheme other than 0, so that falling back to the first one would show as a
    // change.
    PlayerControls::SetScheme(Service<ScreenSettings>(), PlayerControls::kJoystick);
    PlayerControls::SetScheme(Service<ScreenSettings>(), 7);
    EXPECT_EQ(Service<ScreenSettings>().controlScheme, PlayerControls::kJoystick);
    EXPECT_TRUE(Logged("Controls 7 is none of the four kinds"));
}

TEST_F(PlayerControlsTest, ASchemeListOfTheWrongLengthStopsTheLoad) {
    json controls = ShippedControls();
    // Takes the last of four entries away. The indices rely on the file's order: its first object,
    // and that object's second component.
    controls["objects"][0]["components"][1]["schemes"].erase(3);
    std::string error;
    EXPECT_FALSE(engine_->OpenDocument("Fixture", Document(controls), &error));
    EXPECT_NE(error.find("schemes lists 3 objects"), std::string::npos) << error;
}

}  // namespace
}  // namespace wf::test
