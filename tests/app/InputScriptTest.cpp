/*
 * Checks that a text script of timed events is parsed strictly and then played into an InputState
 * as keys, pointer, touches and pad. Each simulated frame clears the last frame's edges, applies
 * the events now due on a game clock or a real clock, and lets the test look at the state. Where a
 * click has to reach a button, the same state is also handed to the interface, and a recording
 * component in the scene shows which operation ran. Scene events also depend on the test
 * announcing each opening through SceneOpened.
 */
#include <gtest/gtest.h>

#include "app/InputScript.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiPointer.h"
#include "tests/support/WindowFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

// Expected positions follow from this size: a rectangle offset by (100, 50) with no anchors given
// is centred at (640 + 100, 360 + 50) = (740, 410), with y growing downwards.
const UiLayout kLayout({1280, 720});

std::string ParseError(const std::string& text) {
    std::string error;
    EXPECT_FALSE(InputScript::Parse(text, "script", &error)) << text;
    return error;
}

InputScript Parsed(const std::string& text) {
    std::string error;
    auto script = InputScript::Parse(text, "script", &error);
    EXPECT_TRUE(script) << error;
    // EXPECT does not stop the test, so a failed parse hands back an empty script instead of
    // dereferencing an empty result. The empty text must therefore itself stay a valid script.
    return script ? *script : *InputScript::Parse("", "empty", nullptr);
}

TEST(InputScriptParse, MalformedEventsAreRefusedNamingTheLineAndTheFault) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each message is a fragment to be found anywhere in the error. In line form the error names
    // the line, with comments and blank lines counted, so the bad text after a comment and an
    // empty line is script:4. In list form it names the element, so the stray 5 is event 2.
    const Case cases[] = {
        {R"({"at": 1})", "script:1: give exactly one of \"down\""},
        {R"({"down": "Up"})", "give exactly one of \"at\""},
        {R"({"at": 1, "realAt": 2, "down": "Up"})", "give exactly one of \"at\""},
        {R"({"at": -1, "down": "Up"})", "\"at\" must be a number of seconds, 0 or more"},
        {R"({"at": "soon", "down": "Up"})", "\"at\" must be a number"},
        {R"({"at": 1, "down": "Shift"})", "key \"Shift\" is none of: Up Down"},
        {R"({"at": 1, "down": "Up", "press": "Up"})", "exactly one of \"down\""},
        {R"({"at": 1, "click": "HUD/PauseButton"})", "an object path such as"},
        {R"({"at": 1, "touch": [1]})", "a point [x, y]"},
        {R"({"at": 1, "down": "Up", "hold": 2})", "\"hold\" goes with \"touch\" only"},
        {R"({"at": 1, "touch": [1, 2], "hold": -2})", "\"hold\" must be a number of seconds"},
        {R"({"at": 1, "pad": {"thumbStick": [0, 0]}})", "\"pad\" has no field \"thumbStick\""},
        {R"({"at": 1, "pad": {"rightStick": [0, 1.5]}})",
         "\"rightStick\" must be a number from -1"},
        {R"({"at": 1, "drag": [1, 2]})", "\"drag\" must be an object with \"from\", \"by\""},
        {R"({"at": 1, "drag": {"from": [1, 2], "by": [3, 4]}})",
         "with \"from\", \"by\" and \"seconds\""},
        {R"({"at": 1, "drag": {"from": [1, 2], "by": [3], "seconds": 1}})",
         "\"by\" must be [x, y]"},
        {R"({"at": 1, "drag": {"from": [1, 2], "by": [3, 4], "seconds": -1}})",
         "\"seconds\" must be a number of seconds"},
        {R"({"at": 1, "drag": {"from": "HUD", "by": [3, 4], "seconds": 1}})",
         "an object path such as"},
        {R"({"at": 1, "drag": {"from": [1, 2], "by": [3, 4], "seconds": 1, "finger": 1}})",
         "\"finger\" must be true or false"},
        {R"({"at": 1, "drag": {"from": [1, 2], "by": [3, 4], "seconds": 1, "speed": 2}})",
         "\"drag\" has no field \"speed\""},
        {R"({"at": 1, "pad": {"leftTrigger": 2}})", "\"leftTrigger\" must be a number from 0"},
        {R"({"at": 1, "pad": {"press": "Y"}})", "pad button \"Y\" is none of: A B X Start"},
        {R"({"at": 1, "down": "Up", "when": 3})", "no field \"when\""},
        {R"({"scene": "MainMenu", "at": 1, "down": "Up"})", "give exactly one of \"at\""},
        {R"({"after": 1, "down": "Up"})", "give exactly one of \"at\""},
        {R"({"at": 1, "after": 1, "down": "Up"})", "\"after\" goes with \"scene\" only"},
        {R"({"scene": "", "down": "Up"})", "\"scene\" must be a text that is not empty"},
        {R"({"scene": 3, "down": "Up"})", "\"scene\" must be a text"},
        {R"({"scene": "MainMenu", "after": -1, "down": "Up"})", "\"after\" must be a number"},
        {R"({"at": 1, "click": {"bound": ""}})", "\"bound\" must be a text that is not empty"},
        {R"({"at": 1, "click": {"bound": "Play", "text": 4}})", "\"text\" must be a text"},
        {R"({"at": 1, "click": {"bound": "Play", "label": "GO"}})",
         "a bound target has no field \"label\""},
        {R"({"at": 1, "click": {"text": "GO"}})", "{\"bound\": operation}"},
        {R"({"at": 1, "screenshot": ""})", "\"screenshot\" must be a text that is not empty"},
        {R"({"at": 1, "screenshot": 2})", "\"screenshot\" must be a text"},
        {R"({"at": 1, "quit": false})", "\"quit\" must be true"},
        {R"({"at": 1, "screenshot": "a.png", "down": "Up"})", "exactly one of \"down\""},
        {"{\"at\": 1, \"down\": \"Up\"}\n# a comment\n\nnot json", "script:4:"},
        {R"([{"at": 1, "down": "Up"}, 5])", "script: event 2: an event must be a JSON object"},
        {R"([{"at": 1, "down": "Up"})", "script: "},
    };
    for (const Case& c : cases) {
        const std::string error = ParseError(c.text);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << "\n gave: " << error;
    }
}

TEST(InputScriptParse, AMissingFileIsNamed) {
    std::string error;
    EXPECT_FALSE(InputScript::Read("/nonexistent/script.jsonl", &error));
    EXPECT_NE(error.find("/nonexistent/script.jsonl: cannot read"), std::string::npos) << error;
}

class InputScriptTest : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // Go has a rectangle and can be aimed at. Plain exists but has none, which gives the tests
        // a target that is found and still cannot be clicked or touched.
        Open({{"objects",
               {{{"name", "Go"},
                 {"components",
                  {{{"type", "UiRect"}, {"anchoredPosition", {100, 50}}, {"size", {80, 40}}}}}},
                {{"name", "Plain"}}}}});
    }
    /// One frame at these clock readings.
    void Frame(InputScript& script, double game, double real = -1.0) {
        // BeginFrame has to run before Apply: it ends the one-frame pressed and released edges,
        // and running it afterwards would wipe those the script has just set. A negative real time
        // means that both clocks read the same; tests of a paused game pass the two separately.
        input_.BeginFrame();
        script.Apply(input_, GetScene(), kLayout, game, real < 0.0 ? game : real);
    }
    bool Down(Key k) const { return input_.Down(k); }
    bool Pressed(Key k) const { return input_.Pressed(k); }
    bool Released(Key k) const { return input_.Released(k); }

    InputState input_;
};

TEST_F(InputScriptTest, KeysGoDownAndUpAtTheirTimesFromLinesOrAList) {
    const char* lines = "{\"at\": 1, \"down\": \"Up\"}\n{\"at\": 2, \"up\": \"Up\"}\n";
    const char* list = R"([{"at": 1, "down": "Up"}, {"at": 2, "up": "Up"}])";
    // Both forms of the script must play alike. The second pass reuses input_ and starts its clock
    // again at 0.5, which works because each pass parses a new script and the first one ends with
    // Up let go.
    for (const char* text : {lines, list}) {
        InputScript script = Parsed(text);
        Frame(script, 0.5);
        EXPECT_FALSE(Down(Key::Up));
        Frame(script, 1.0);
        EXPECT_TRUE(Down(Key::Up));
        EXPECT_TRUE(Pressed(Key::Up));
        Frame(script, 1.5);
        EXPECT_TRUE(Down(Key::Up));
        EXPECT_FALSE(Pressed(Key::Up)) << "an edge lasts one frame";
        Frame(script, 2.0);
        EXPECT_FALSE(Down(Key::Up));
        EXPECT_TRUE(Released(Key::Up));
        EXPECT_EQ(script.Pending(), 0u);
    }
}

TEST_F(InputScriptTest, AScreenshotIsHandedOverOnceWhenItsSceneHasBeenOpenLongEnough) {
    // The second event is due from the start but stands behind the garage one, so both come out
    // together and in script order. The wait runs on the real clock: opened at 11.0 plus 2 gives
    // 13.0, so the frame at 12.5 is still too early while the game clock stays at 0.
    InputScript script = Parsed(R"({"scene": "Garage", "after": 2, "screenshot": "garage.png"}
{"at": 0, "screenshot": "first.png"})");
    Frame(script, 0.0, 10.0);
    EXPECT_TRUE(script.TakeScreenshotsDue().empty()) << "the garage has not opened";
    script.SceneOpened("Garage", 11.0);
    Frame(script, 0.0, 12.5);
    EXPECT_TRUE(script.TakeScreenshotsDue().empty()) << "two seconds after the opening";
    Frame(script, 0.0, 13.0);
    EXPECT_EQ(script.TakeScreenshotsDue(), (std::vector<std::string>{"garage.png", "first.png"}));
    Frame(script, 0.0, 14.0);
    EXPECT_TRUE(script.TakeScreenshotsDue().empty()) << "each is taken once";
    EXPECT_EQ(script.Pending(), 0u);
}

TEST_F(InputScriptTest, AQuitIsAskedOnlyOnceItsTimeHasCome) {
    // Only the real clock moves here, and reaching 5.0 exactly is enough.
    InputScript script = Parsed(R"({"realAt": 5, "quit": true})");
    Frame(script, 0.0, 4.9);
    EXPECT_FALSE(script.QuitAsked());
    Frame(script, 0.0, 5.0);
    EXPECT_TRUE(script.QuitAsked()) << "the game clock standing still does not hold it back";
}

TEST_F(InputScriptTest, APressLetsGoOnTheNextFrameEvenWhenTheClockStands) {
    // A press is a key going down and then up by itself. The release is tied to the next frame and
    // not to a time, or a paused game clock would leave the key held for good.
    InputScript script = Parsed(R"({"at": 3, "press": "Escape"})");
    Frame(script, 3.0);
    EXPECT_TRUE(Pressed(Key::Escape));
    Frame(script, 3.0);
    EXPECT_TRUE(Released(Key::Escape));
    EXPECT_FALSE(Down(Key::Escape));
}

TEST_F(InputScriptTest, ClicksAimAtTheWidgetsCentreOrTheGivenPoint) {
    // An object path resolves to the middle of its rectangle, while a point is used as given. As
    // with a key press, the button is let go on the following frame, at the place where it went
    // down.
    InputScript script =
        Parsed("{\"at\": 1, \"click\": \"/Go\"}\n{\"at\": 2, \"click\": [10, 20]}");
    Frame(script, 1.0);
    EXPECT_EQ(input_.pointer, Vec2(740, 410));
    EXPECT_TRUE(input_.pointerDown);
    EXPECT_TRUE(input_.pointerPressed);
    Frame(script, 1.1);
    EXPECT_FALSE(input_.pointerDown);
    EXPECT_TRUE(input_.pointerReleased);
    EXPECT_EQ(input_.pointer, Vec2(740, 410)) << "let go where it was pressed";
    Frame(script, 2.0);
    EXPECT_EQ(input_.pointer, Vec2(10, 20));
}

TEST_F(InputScriptTest, AWidgetTheSceneLacksIsLoggedAndSkipped) {
    // All three events are due in the same frame. The first fails because the object is missing,
    // the second because it has no rectangle. Both are logged with their line and count as done,
    // so Pending still reaches 0 and the key event behind them runs.
    InputScript script = Parsed(
        "{\"at\": 1, \"click\": \"/Nowhere\"}\n{\"at\": 1, \"touch\": \"/Plain\"}\n{\"at\": 1, "
        "\"down\": \"A\"}");
    Frame(script, 1.0);
    EXPECT_FALSE(input_.pointerPressed);
    EXPECT_TRUE(input_.touches.empty());
    EXPECT_TRUE(Down(Key::A)) << "later events still run";
    EXPECT_TRUE(Logged("script:1: no object at /Nowhere in scene Fixture; event skipped"));
    EXPECT_TRUE(Logged("script:2: /Plain has no interface rectangle"));
    EXPECT_EQ(script.Pending(), 0u);
}

TEST_F(InputScriptTest, TouchesHoldForTheirTimeOnTheirOwnClock) {
    // Pressed at 1.0 and held for 0.5, the touch ends at 1.5. It stays listed in that frame with
    // phase Ended, so that readers can see the release, and is gone in the next.
    InputScript script = Parsed(R"({"realAt": 1, "touch": "/Go", "hold": 0.5})");
    Frame(script, 0.0, 1.0);  // the game clock stands (a paused game), the real one runs
    ASSERT_EQ(input_.touches.size(), 1u);
    EXPECT_EQ(input_.touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(input_.touches[0].position, Vec2(740, 410));
    Frame(script, 0.0, 1.4);
    ASSERT_EQ(input_.touches.size(), 1u);
    EXPECT_NE(input_.touches[0].phase, TouchPhase::Ended);
    Frame(script, 0.0, 1.5);
    ASSERT_EQ(input_.touches.size(), 1u);
    EXPECT_EQ(input_.touches[0].phase, TouchPhase::Ended);
    Frame(script, 0.0, 1.6);
    EXPECT_TRUE(input_.touches.empty());
}

TEST_F(InputScriptTest, PadEventsSetTheSticksAndTriggersAndPressButtons) {
    // Each pad event sets the sticks and triggers as a whole. The second one names only
    // leftTrigger, so leftStick and rightTrigger fall back to 0 instead of keeping their earlier
    // values. The button is let go on the next frame, as a key press is.
    InputScript script = Parsed(
        "{\"at\": 1, \"pad\": {\"leftStick\": [0.5, -0.25], \"rightTrigger\": 1, \"press\": "
        "\"Start\"}}\n"
        "{\"at\": 2, \"pad\": {\"leftTrigger\": 0.5}}");
    Frame(script, 1.0);
    EXPECT_TRUE(input_.pad.connected);
    EXPECT_EQ(input_.pad.leftStick, Vec2(0.5f, -0.25f));
    EXPECT_FLOAT_EQ(input_.pad.rightTrigger, 1.0f);
    EXPECT_TRUE(input_.pad.pressed[static_cast<std::size_t>(PadButton::Start)]);
    Frame(script, 1.5);
    EXPECT_TRUE(input_.pad.released[static_cast<std::size_t>(PadButton::Start)]);
    Frame(script, 2.0);
    EXPECT_EQ(input_.pad.leftStick, Vec2(0, 0)) << "fields left out go back to rest";
    EXPECT_FLOAT_EQ(input_.pad.rightTrigger, 0.0f);
    EXPECT_FLOAT_EQ(input_.pad.leftTrigger, 0.5f);
}

TEST_F(InputScriptTest, PadEventsSetTheRightStickToo) {
    InputScript script = Parsed(R"({"at": 1, "pad": {"rightStick": [-0.5, 1]}})");
    Frame(script, 1.0);
    EXPECT_EQ(input_.pad.rightStick, Vec2(-0.5f, 1.0f));
}

// A drag of 120 px right and 60 px down the window over 0.5 s, in frames of 0.1 s: the motion
// is spread evenly, reads +y up as the window's mouse does, and adds up to the whole drag.
TEST_F(InputScriptTest, AMouseDragHoldsTheButtonAndMovesEvenlyFrameByFrameThenLetsGo) {
    InputScript script =
        Parsed(R"({"at": 1, "drag": {"from": "/Go", "by": [120, 60], "seconds": 0.5}})");
    Frame(script, 1.0);
    EXPECT_TRUE(input_.pointerPressed);
    EXPECT_EQ(input_.pointer, Vec2(740, 410)) << "it starts at the target's centre";
    EXPECT_EQ(input_.pointerMotion, Vec2(0, 0));
    Vec2 total{0.0f};
    // Each step covers a fifth of the drag: 120 / 5 = 24 to the right and 60 / 5 = 12 down, which
    // reads as -12 in motion. The fifth frame falls on 1.5, the end of the drag, so it carries the
    // last share of motion and the release together.
    for (int frame = 1; frame <= 5; ++frame) {
        Frame(script, 1.0 + 0.1 * frame);
        EXPECT_NEAR(input_.pointerMotion.x, 24.0f, 1e-3f) << "frame " << frame;
        EXPECT_NEAR(input_.pointerMotion.y, -12.0f, 1e-3f) << "frame " << frame;
        total += input_.pointerMotion;
        EXPECT_EQ(input_.pointerDown, frame < 5) << "frame " << frame;
    }
    EXPECT_TRUE(input_.pointerReleased);
    EXPECT_NEAR(total.x, 120.0f, 1e-3f);
    // The pointer's own position grows downwards, unlike the motion: 740 + 120 = 860 and 410 + 60
    // = 470.
    EXPECT_NEAR(input_.pointer.x, 860.0f, 1e-3f);
    EXPECT_NEAR(input_.pointer.y, 470.0f, 1e-3f);
    EXPECT_EQ(script.Pending(), 0u);
    Frame(script, 1.7);
    EXPECT_EQ(input_.pointerMotion, Vec2(0, 0)) << "nothing moves after the let-go";
}

TEST_F(InputScriptTest, AFingerDragMovesItsTouchAndEndsIt) {
    // Halfway through, at 2.1, the finger is at 100 - 40 / 2 = 80. At 2.2 it ends at 60, so the
    // final move arrives in the frame with phase Ended.
    InputScript script = Parsed(
        R"({"realAt": 2, "drag": {"from": [100, 100], "by": [-40, 0], "seconds": 0.2, "finger": true}})");
    Frame(script, 0.0, 2.0);
    ASSERT_EQ(input_.touches.size(), 1u);
    EXPECT_EQ(input_.touches[0].phase, TouchPhase::Began);
    EXPECT_FALSE(input_.pointerDown) << "a finger, not the mouse";
    Frame(script, 0.0, 2.1);
    ASSERT_EQ(input_.touches.size(), 1u);
    EXPECT_EQ(input_.touches[0].phase, TouchPhase::Moved);
    EXPECT_NEAR(input_.touches[0].position.x, 80.0f, 1e-3f);
    Frame(script, 0.0, 2.2);
    ASSERT_EQ(input_.touches.size(), 1u);
    EXPECT_EQ(input_.touches[0].phase, TouchPhase::Ended);
    EXPECT_NEAR(input_.touches[0].position.x, 60.0f, 1e-3f);
    Frame(script, 0.0, 2.3);
    EXPECT_TRUE(input_.touches.empty());
}

/// Records which page its operations asked for (the target of the menu buttons below).
class PageRecorder : public Component {
  public:
    // Kept in call order, so a test can check the sequence of clicks as well as their targets.
    std::vector<std::string> asked;
    void EnableMenu(const std::string& page) { asked.push_back(page); }
    void PlayFreeForAll() { asked.push_back("FreeForAll"); }
    // The operation names given here are what the buttons' "operation" fields and the scripts'
    // "bound" targets refer to, so the three have to agree.
    static void Describe(ComponentInfoBuilder<PageRecorder>& d) {
        d.Name("PageRecorder");
        d.Operation("EnableMenu", &PageRecorder::EnableMenu);
        d.Operation("PlayFreeForAll", &PageRecorder::PlayFreeForAll);
    }
};

/// A menu page: buttons bound by operation, some labelled, and a dialog that can cover them.
class BoundClickTest : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // The type has to be registered before OpenMenu loads a scene that names PageRecorder.
        ComponentRegistry::Register<PageRecorder>();
    }
    static nlohmann::json MenuButton(const std::string& name, Vec2 at, const std::string& operation,
                                     const std::string& page, const std::string& label,
                                     bool interactable = true) {
        // EnableMenu takes the page as a text argument, while other operations are bound with none
        // and leave textValue unused. The label sits in a child TextWidget, and that is the text a
        // click's "text" is compared with.
        return {
            {"name", name},
            {"components",
             {Rect({0, 0}, at, {100, 40}),
              Image(),
              {{"type", "Button"},
               {"target", "/Pages"},
               {"component", "PageRecorder"},
               {"operation", operation},
               {"argumentKind", operation == "EnableMenu" ? "text" : "none"},
               {"textValue", page},
               {"interactable", interactable}}}},
            {"children",
             {{{"name", "Label"}, {"components", {{{"type", "TextWidget"}, {"text", label}}}}}}}};
    }
    void OpenMenu(bool dialogUp = false, bool settingsPressable = true) {
        // The dialog is always in the scene and only its active flag differs. When up, its
        // full-screen image lies over the page's buttons and leaves Close as the one that can be
        // pressed.
        nlohmann::json dialog = {
            {"name", "Dialog"},
            {"active", dialogUp},
            {"components", {FullScreen(), Image()}},
            {"children", {MenuButton("Close", {600, 300}, "EnableMenu", "closed", "OK")}}};
        Open({{"objects",
               {{{"name", "Pages"}, {"components", {{{"type", "PageRecorder"}}}}},
                MenuButton("Battle", {100, 100}, "EnableMenu", "modes", "BATTLE"),
                MenuButton("Settings", {100, 200}, "EnableMenu", "settings", "SETTINGS",
                           settingsPressable),
                MenuButton("Hidden", {100, 300}, "PlayFreeForAll", "", "FREE"),
                MenuButton("Shown", {300, 300}, "PlayFreeForAll", "", "FREE"),
                dialog}}});
        // Hidden and Shown share operation and label, so being active is what tells them apart.
        // Hidden comes first in the scene, so a search that ignored the flag would meet it first.
        At("/Hidden").SetActive(false);
    }
    /// Frames at these real seconds (the game clock keeps pace), each handed to the interface.
    void Frames(InputScript& script, std::initializer_list<double> seconds) {
        // The order matters: the script writes this frame's pointer into input_, and only then
        // does the interface read it. A click needs two readings, such as 1.0 and 1.1, one for the
        // press and one for the release.
        for (const double at : seconds) {
            input_.BeginFrame();
            script.Apply(input_, GetScene(), kLayout, at, at);
            pointer_.Update(GetScene(), input_, kLayout, true);
        }
    }
    // The list belongs to the component in the open scene, so fetch it again after OpenMenu, which
    // starts with an empty one.
    const std::vector<std::string>& Asked() { return At("/Pages").Get<PageRecorder>()->asked; }

    InputState input_;
    UiPointer pointer_;
};

TEST_F(BoundClickTest, AClickByOperationPressesTheShownButtonItNamesNarrowedByItsLabel) {
    OpenMenu();
    InputScript script = Parsed(R"({"at": 1, "click": {"bound": "EnableMenu", "text": "SETTINGS"}}
{"at": 2, "click": {"bound": "PlayFreeForAll"}}
{"at": 3, "click": {"bound": "EnableMenu", "text": "BATTLE"}}
)");
    Frames(script, {1.0, 1.1, 2.0, 2.1, 3.0, 3.1});
    EXPECT_EQ(Asked(), (std::vector<std::string>{"settings", "FreeForAll", "modes"}))
        << "the hidden FREE button was passed over for the shown one";
}

TEST_F(BoundClickTest, AButtonAPlayerCouldNotPressIsNotAimedAt) {
    struct Case {
        bool dialogUp;
        bool settingsPressable;
        const char* event;
        std::vector<std::string> asked;
        // Null when the case expects no message; the log is then not looked at.
        const char* logged;
    };
    const Case cases[] = {
        // The dialog's backdrop covers the page: only its own button can be pressed.
        {true, true, R"({"at": 1, "click": {"bound": "EnableMenu"}})", {"closed"}, nullptr},
        {true,
         true,
         R"({"at": 1, "click": {"bound": "EnableMenu", "text": "BATTLE"}})",
         {},
         "script:1: no shown button that a press would reach is bound to EnableMenu with the "
         "label \"BATTLE\" in scene Fixture; event skipped"},
        {false,
         false,
         R"({"at": 1, "click": {"bound": "EnableMenu", "text": "SETTINGS"}})",
         {},
         "bound to EnableMenu with the label \"SETTINGS\""},
        {false,
         true,
         R"({"at": 1, "click": {"bound": "StartCareer"}})",
         {},
         "bound to StartCareer in scene Fixture; event skipped"},
    };
    for (const Case& c : cases) {
        // Without this, a message left by an earlier case could satisfy the check of a later one.
        log_->Clear();
        OpenMenu(c.dialogUp, c.settingsPressable);
        InputScript script = Parsed(c.event);
        Frames(script, {1.0, 1.1});
        EXPECT_EQ(Asked(), c.asked) << c.event;
        if (c.logged) {
            EXPECT_TRUE(Logged(c.logged)) << c.event;
        }
        EXPECT_EQ(script.Pending(), 0u) << c.event;
    }
}

TEST_F(BoundClickTest, SceneEventsWaitForTheirSceneAndHoldTheEventsAfterThem) {
    OpenMenu();
    // The key event has been due since 0.5 but cannot overtake the scene event ahead of it.
    // Opening Menu does not count; GamePlay opens at 6.0, so 6.5 is too early and 7.0 fires both
    // events in one frame.
    InputScript script =
        Parsed(R"({"scene": "GamePlay", "after": 1, "click": {"bound": "PlayFreeForAll"}}
{"at": 0.5, "down": "Up"}
)");
    script.SceneOpened("Menu", 0.0);
    Frames(script, {0.5, 5.0});
    EXPECT_TRUE(Asked().empty()) << "GamePlay has not opened";
    EXPECT_FALSE(input_.Down(Key::Up)) << "an event after a waiting one waits with it";
    script.SceneOpened("GamePlay", 6.0);
    Frames(script, {6.5});
    EXPECT_TRUE(Asked().empty()) << "one second after the opening, not at once";
    Frames(script, {7.0, 7.1});
    EXPECT_EQ(Asked(), std::vector<std::string>{"FreeForAll"});
    EXPECT_TRUE(input_.Down(Key::Up)) << "let go once the scene event fired";
}

TEST_F(BoundClickTest, EventsOnOnePageShareItsOpeningAndTheNextOpeningIsWaitedFor) {
    OpenMenu();
    // The first two events both count from Menu's opening at 0.0 and fire at 1.0 and 2.0. Once the
    // GamePlay event has fired, that opening is used up: the last event does nothing at 20.0,
    // waits for Menu to open again at 30.0, and fires at 31.0.
    InputScript script =
        Parsed(R"({"scene": "Menu", "after": 1, "click": {"bound": "EnableMenu", "text": "BATTLE"}}
{"scene": "Menu", "after": 2, "click": {"bound": "PlayFreeForAll"}}
{"scene": "GamePlay", "after": 0, "press": "Escape"}
{"scene": "Menu", "after": 1, "click": {"bound": "EnableMenu", "text": "SETTINGS"}}
)");
    script.SceneOpened("Menu", 0.0);
    Frames(script, {1.0, 1.1, 2.0, 2.1});
    EXPECT_EQ(Asked(), (std::vector<std::string>{"modes", "FreeForAll"}));
    script.SceneOpened("GamePlay", 3.0);
    Frames(script, {3.0});
    EXPECT_TRUE(input_.Pressed(Key::Escape));
    Frames(script, {3.1, 20.0});
    EXPECT_EQ(Asked().size(), 2u) << "the first opening of Menu is behind GamePlay's";
    script.SceneOpened("Menu", 30.0);
    Frames(script, {30.5});
    EXPECT_EQ(Asked().size(), 2u);
    Frames(script, {31.0, 31.1});
    EXPECT_EQ(Asked().back(), "settings");
    EXPECT_EQ(script.Pending(), 0u);
}

}  // namespace
}  // namespace wf::test
