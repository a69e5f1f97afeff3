#include <gtest/gtest.h>

#include "app/InputScript.h"
#include "platform/ui/UiLayout.h"
#include "tests/support/WindowFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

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
    return script ? *script : *InputScript::Parse("", "empty", nullptr);
}

TEST(InputScriptParse, MalformedEventsAreRefusedNamingTheLineAndTheFault) {
    struct Case {
        const char* text;
        const char* message;
    };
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
        {R"({"at": 1, "pad": {"rightStick": [0, 0]}})", "\"pad\" has no field \"rightStick\""},
        {R"({"at": 1, "pad": {"leftTrigger": 2}})", "\"leftTrigger\" must be a number from 0"},
        {R"({"at": 1, "pad": {"press": "X"}})", "pad button \"X\" is none of: A B Start"},
        {R"({"at": 1, "down": "Up", "when": 3})", "no field \"when\""},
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
        Open({{"objects",
               {{{"name", "Go"},
                 {"components",
                  {{{"type", "UiRect"}, {"anchoredPosition", {100, 50}}, {"size", {80, 40}}}}}},
                {{"name", "Plain"}}}}});
    }
    /// One frame at these clock readings.
    void Frame(InputScript& script, double game, double real = -1.0) {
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

TEST_F(InputScriptTest, APressLetsGoOnTheNextFrameEvenWhenTheClockStands) {
    InputScript script = Parsed(R"({"at": 3, "press": "Escape"})");
    Frame(script, 3.0);
    EXPECT_TRUE(Pressed(Key::Escape));
    Frame(script, 3.0);
    EXPECT_TRUE(Released(Key::Escape));
    EXPECT_FALSE(Down(Key::Escape));
}

TEST_F(InputScriptTest, ClicksAimAtTheWidgetsCentreOrTheGivenPoint) {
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

}  // namespace
}  // namespace wf::test
