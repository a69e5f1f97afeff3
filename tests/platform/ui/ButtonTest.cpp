/*
 * Checks how a button loaded from a scene document finds its target component, converts its
 * argument and runs the named operation. Most tests build a document from a JSON binding, open it,
 * press the button and read what a recorder component on the target noted. Faults that can be seen
 * in the document must stop the load with a precise message, while objects that vanish later must
 * make the press fail and leave a log entry.
 */
#include <gtest/gtest.h>

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/ObjectSwitch.h"
#include "tests/support/EngineFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

/// Remembers what its operations were called with.
class PressRecorder : public Component {
  public:
    // Stays empty until an operation runs, which is how the tests tell that a press did nothing.
    std::string last;

    void Plain() { last = "plain"; }
    void Number(int v) { last = "int " + std::to_string(v); }
    // std::to_string prints six decimals, so 0.5 is recorded as "float 0.500000".
    void Fraction(float v) { last = "float " + std::to_string(v); }
    void Words(const std::string& v) { last = "text " + v; }
    void Panel(SceneObject& o) { last = "object " + o.Path(); }

    // Bindings refer to operations by these strings, and the parameter of each method decides
    // which argument kind it accepts.
    static void Describe(ComponentInfoBuilder<PressRecorder>& d) {
        d.Name("PressRecorder");
        d.Operation("Plain", &PressRecorder::Plain);
        d.Operation("Number", &PressRecorder::Number);
        d.Operation("Fraction", &PressRecorder::Fraction);
        d.Operation("Words", &PressRecorder::Words);
        d.Operation("Panel", &PressRecorder::Panel);
    }
};

class ButtonTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The type must be registered before a document that names PressRecorder is opened.
        ComponentRegistry::Register<PressRecorder>();
    }
    // Builds an inactive /Target with the recorder and a /Menu/Go carrying the button. The given
    // fields are copied into the button component, so a test lists just the binding.
    static json Document(const json& button) {
        json b = button;
        b["type"] = "Button";
        return {{"objects",
                 {{{"name", "Target"},
                   {"active", false},
                   {"components", {{{"type", "PressRecorder"}}}}},
                  {{"name", "Menu"}, {"children", {{{"name", "Go"}, {"components", {b}}}}}}}}};
    }
    /// The loader's message for a scene with this button, or "" when it loads.
    std::string LoadError(const json& button) {
        std::string error;
        if (engine_->OpenDocument("Fixture", Document(button), &error)) return "";
        return error;
    }
    // Looks the button up afresh on each call, because opening another document replaces the
    // scene.
    Button& TheButton() { return *At("/Menu/Go").Get<Button>(); }
    std::string Recorded() { return At("/Target").Get<PressRecorder>()->last; }
};

TEST_F(ButtonTest, PressRunsTheBoundOperationWithItsArgument) {
    struct Case {
        json binding;
        const char* recorded;
    };
    // The path ".." starts from the button's own object, /Menu/Go, and so gives /Menu. The last
    // row passes an int to an operation taking a float, which is accepted and widened to 2.000000.
    const Case cases[] = {
        {{{"operation", "Plain"}}, "plain"},
        {{{"operation", "Number"}, {"argumentKind", "int"}, {"intValue", 3}}, "int 3"},
        {{{"operation", "Fraction"}, {"argumentKind", "float"}, {"floatValue", 0.5}},
         "float 0.500000"},
        {{{"operation", "Words"}, {"argumentKind", "text"}, {"textValue", "go"}}, "text go"},
        {{{"operation", "Panel"}, {"argumentKind", "object"}, {"objectValue", "/Menu"}},
         "object /Menu"},
        {{{"operation", "Panel"}, {"argumentKind", "object"}, {"objectValue", ".."}},
         "object /Menu"},
        {{{"operation", "Fraction"}, {"argumentKind", "int"}, {"intValue", 2}}, "float 2.000000"},
    };
    for (const Case& c : cases) {
        json binding = c.binding;
        binding["target"] = "/Target";
        binding["component"] = "PressRecorder";
        // Each case gets a new scene, so a recording left by the previous case cannot satisfy the
        // check.
        Open(Document(binding));
        EXPECT_TRUE(TheButton().Press()) << binding.dump();
        EXPECT_EQ(Recorded(), c.recorded) << "the target's object need not be shown";
    }
}

TEST_F(ButtonTest, ANonInteractableButtonDoesNothing) {
    Open(Document({{"target", "/Target"},
                   {"component", "PressRecorder"},
                   {"operation", "Plain"},
                   {"interactable", false}}));
    EXPECT_FALSE(TheButton().Press());
    EXPECT_EQ(Recorded(), "");
}

TEST_F(ButtonTest, ABindingThatResolvesToNothingStopsTheLoadNamingObjectAndBinding) {
    struct Case {
        json binding;
        const char* problem;
    };
    // The first three rows fail to reach an operation; the others reach one but have an unusable
    // argument. Leaving argumentKind out counts as none, so Panel is refused. Conversion is strict
    // apart from int to float: the text "3" is not parsed for an int, and 2.5 is not cut down to
    // one.
    const Case cases[] = {
        {{{"target", "/Target"}, {"component", "PressRecorder"}, {"operation", "Jump"}},
         "PressRecorder has no operation \"Jump\""},
        {{{"target", "/Target"}, {"component", "ObjectSwitch"}, {"operation", "Show"}},
         "the target carries no component \"ObjectSwitch\""},
        {{{"component", "PressRecorder"}, {"operation", "Plain"}},
         "the button has no target object"},
        {{{"target", "/Target"},
          {"component", "PressRecorder"},
          {"operation", "Plain"},
          {"argumentKind", "long"}},
         "argumentKind \"long\" is none of none, int, float, text, object"},
        {{{"target", "/Target"},
          {"component", "PressRecorder"},
          {"operation", "Number"},
          {"argumentKind", "text"},
          {"textValue", "3"}},
         "the argument is text but Number takes int"},
        {{{"target", "/Target"}, {"component", "PressRecorder"}, {"operation", "Panel"}},
         "the argument is none but Panel takes object"},
        {{{"target", "/Target"},
          {"component", "PressRecorder"},
          {"operation", "Number"},
          {"argumentKind", "float"},
          {"floatValue", 2.5}},
         "the argument is float but Number takes int"},
        {{{"target", "/Target"},
          {"component", "PressRecorder"},
          {"operation", "Plain"},
          {"argumentKind", "int"},
          {"intValue", 1}},
         "the argument is int but Plain takes none"},
        {{{"target", "/Target"},
          {"component", "PressRecorder"},
          {"operation", "Panel"},
          {"argumentKind", "object"}},
         "argumentKind object needs an objectValue path"},
    };
    for (const Case& c : cases) {
        const std::string error = LoadError(c.binding);
        EXPECT_NE(error.find("object /Menu/Go"), std::string::npos) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        // Without a target there is no path to print, so that case is spared the check for the
        // binding's name.
        if (c.binding.contains("target")) {
            // For the first case this gives "binding /Target PressRecorder.Jump".
            const std::string named = "binding /Target " +
                                      c.binding["component"].get<std::string>() + "." +
                                      c.binding["operation"].get<std::string>();
            EXPECT_NE(error.find(named), std::string::npos) << error;
        }
    }
}

TEST_F(ButtonTest, APressAfterTheTargetIsGoneIsLogged) {
    Open(Document({{"target", "/Target"}, {"component", "PressRecorder"}, {"operation", "Plain"}}));
    GetScene().Destroy(At("/Target"));
    // A frame passes between the destroy and the press, so the button has to notice for itself
    // that the target it was bound to at load has gone.
    engine_->Frame(1.0f / 60.0f);
    EXPECT_FALSE(TheButton().Press());
    EXPECT_TRUE(Logged("reaches no component"));
}

TEST_F(ButtonTest, AnObjectArgumentThatNamesNothingStopsTheLoadNamingTheField) {
    const std::string error = LoadError({{"target", "/Target"},
                                         {"component", "PressRecorder"},
                                         {"operation", "Panel"},
                                         {"argumentKind", "object"},
                                         {"objectValue", "/Nowhere"}});
    // Here the path itself fails to resolve, so the message names the field that holds it rather
    // than the binding.
    EXPECT_NE(error.find("object /Menu/Go: field Button.objectValue"), std::string::npos) << error;
    EXPECT_NE(error.find("\"/Nowhere\" names no object"), std::string::npos) << error;
}

TEST_F(ButtonTest, APressWhoseObjectArgumentIsGoneIsLoggedAndRunsNothing) {
    // The argument is a separate object, neither the target nor a parent of the button, so it can
    // be destroyed while both of those stay. The recorder's object keeps the name Target because
    // Recorded looks it up by that path.
    Open({{"objects",
           {{{"name", "Target"}, {"components", {{{"type", "PressRecorder"}}}}},
            {{"name", "Panel"}},
            {{"name", "Go"},
             {"components",
              {{{"type", "Button"},
                {"target", "/Target"},
                {"component", "PressRecorder"},
                {"operation", "Panel"},
                {"argumentKind", "object"},
                {"objectValue", "/Panel"}}}}}}}});
    GetScene().Destroy(At("/Panel"));
    engine_->Frame(1.0f / 60.0f);
    EXPECT_FALSE(At("/Go").Get<Button>()->Press());
    // The operation takes a reference and needs a live object, so it must not be called at all.
    EXPECT_EQ(Recorded(), "");
    EXPECT_TRUE(Logged("its scene object argument is gone"));
}

TEST_F(ButtonTest, AnObjectSwitchShowsAndHidesItsTarget) {
    // Two targets are in play: the button's "." is its own object, which carries the ObjectSwitch,
    // and the switch's target is the dialog it shows or hides.
    Open({{"objects",
           {{{"name", "Dialog"}, {"active", false}},
            {{"name", "Open"},
             {"components",
              {{{"type", "ObjectSwitch"}, {"target", "/Dialog"}},
               {{"type", "Button"},
                {"target", "."},
                {"component", "ObjectSwitch"},
                {"operation", "Show"}}}}}}}});
    ASSERT_TRUE(At("/Open").Get<Button>()->Press());
    EXPECT_TRUE(At("/Dialog").ActiveSelf());
    // Hide is called directly, since the button is bound to Show.
    At("/Open").Get<ObjectSwitch>()->Hide();
    EXPECT_FALSE(At("/Dialog").ActiveSelf());
}

}  // namespace
}  // namespace wf::test
