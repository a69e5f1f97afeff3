/*
 * These tests call a component's operations by name and check what happens to the single argument
 * on the way. CallTaker writes the type and value it received into one string, so a test reads
 * from it both which overload of the data arrived and whether the operation ran at all. The
 * fixture opens a scene with a Taker and a Panel object, and the tests then compare the declared
 * parameter kinds, the arguments that fit and the ones that are refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/scene/ComponentRegistry.h"
#include "tests/support/EngineFixture.h"

namespace wf::test {
namespace {

/// Remembers what its operations were last called with.
class CallTaker : public Component {
  public:
    std::string last;

    void Number(int v) { last = "int " + std::to_string(v); }
    void Fraction(float v) { last = "float " + std::to_string(v); }
    void Words(const std::string& v) { last = "text " + v; }
    void Panel(SceneObject& o) { last = "object " + o.name; }

    static void Describe(ComponentInfoBuilder<CallTaker>& d) {
        d.Name("CallTaker");
        d.Operation("Number", &CallTaker::Number);
        d.Operation("Fraction", &CallTaker::Fraction);
        d.Operation("Words", &CallTaker::Words);
        d.Operation("Panel", &CallTaker::Panel);
    }
};

class OperationCallTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ComponentRegistry::Register<CallTaker>();
        Open({{"objects",
               {{{"name", "Taker"}, {"components", {{{"type", "CallTaker"}}}}},
                {{"name", "Panel"}}}}});
    }
    // Dereferences the lookup unchecked, so it needs the scene from SetUp to be open with its
    // Taker in place.
    CallTaker& Taker() { return *At("/Taker").Get<CallTaker>(); }
};

TEST_F(OperationCallTest, EachOperationDeclaresWhatItTakes) {
    const ComponentInfo& info = ComponentInfo::Of<CallTaker>();
    EXPECT_EQ(info.FindOperation("Number")->parameter, ArgumentKind::Int);
    EXPECT_EQ(info.FindOperation("Fraction")->parameter, ArgumentKind::Float);
    EXPECT_EQ(info.FindOperation("Words")->parameter, ArgumentKind::Text);
    EXPECT_EQ(info.FindOperation("Panel")->parameter, ArgumentKind::Object);
}

TEST_F(OperationCallTest, AnArgumentThatFitsReachesTheOperation) {
    struct Case {
        const char* operation;
        OperationArg arg;
        const char* last;
    };
    // An int is accepted where a float is taken: 2 arrives as 2.0f, and std::to_string prints six
    // decimals, hence "float 2.000000".
    const Case cases[] = {
        {"Number", 4, "int 4"},
        {"Fraction", 0.25f, "float 0.250000"},
        {"Fraction", 2, "float 2.000000"},
        {"Words", std::string("go"), "text go"},
        {"Panel", Ref<SceneObject>(&At("/Panel")), "object Panel"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Taker().Call(c.operation, c.arg)) << c.operation;
        EXPECT_EQ(Taker().last, c.last) << c.operation;
    }
}

TEST_F(OperationCallTest, AnArgumentThatDoesNotFitIsRefusedAndLoggedNotPassedOnAsZero) {
    struct Case {
        const char* operation;
        OperationArg arg;
        const char* logged;
    };
    // Nothing is converted here: the text "4" is not parsed, 4.5f is not cut down to 4, and an
    // empty argument does not become 0.
    const Case cases[] = {
        {"Number", std::string("4"), "it takes int, not text"},
        {"Number", 4.5f, "it takes int, not float"},
        {"Number", {}, "it takes int, not none"},
        {"Words", 3, "it takes text, not int"},
        {"Panel", std::string("/Panel"), "it takes object, not text"},
    };
    for (const Case& c : cases) {
        // "Number" is refused three times, so without clearing the log a later round would also
        // count earlier messages.
        log_->Clear();
        EXPECT_FALSE(Taker().Call(c.operation, c.arg)) << c.operation;
        EXPECT_EQ(Taker().last, "") << c.operation;
        EXPECT_EQ(log_->CountWith({c.operation, "/Taker", c.logged}), 1) << c.operation;
    }
}

TEST_F(OperationCallTest, AGoneSceneObjectArgumentIsRefused) {
    const Ref<SceneObject> panel = &At("/Panel");
    GetScene().Destroy(At("/Panel"));
    // The call is made a frame after Destroy, so this does not cover a call in the same frame.
    engine_->Frame(1.0f / 60.0f);
    EXPECT_FALSE(Taker().Call("Panel", panel));
    EXPECT_EQ(Taker().last, "");
    EXPECT_TRUE(Logged("its scene object argument is gone"));
}

}  // namespace
}  // namespace wf::test
