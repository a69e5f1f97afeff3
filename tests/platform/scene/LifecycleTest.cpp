/*
 * Opens small scenes described in JSON, runs frames and compares the exact order in which
 * component hooks fire. The test components append lines such as "root:frame" to one shared
 * journal, and Take hands those lines over and empties it, so each check covers only what happened
 * since the last. The expected lists spell out a frame: input, physics step, frame, delayed calls,
 * tweens, late frame, render, removal of destroyed objects, then a scene switch. A component's
 * first run comes just before its first pass. The later tests cover delayed calls and routines,
 * which follow scaled game time.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/scene/ComponentRegistry.h"
#include "platform/tween/Tweener.h"
#include "tests/platform/scene/Recorder.h"
#include "tests/support/EngineFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

/// Also records the physics step and the late frame, which Recorder leaves to the base class.
class Stepper : public Recorder {
  public:
    static void Describe(ComponentInfoBuilder<Stepper>& d) {
        d.Name("Stepper");
        d.Field("label", &Recorder::label);
        // After finds its target by this name, so Ping has to be described as an operation here.
        d.Operation("Ping", &Recorder::Ping);
    }

  protected:
    void OnPhysicsStep() override { Note("step"); }
    void OnLateFrame() override { Note("late"); }
};

/// Uses no per-pass hook at all, only the first run.
class FirstRunOnly : public Component {
  public:
    std::string label;
    static void Describe(ComponentInfoBuilder<FirstRunOnly>& d) {
        d.Name("FirstRunOnly");
        d.Field("label", &FirstRunOnly::label);
    }

  protected:
    // This class is not a Recorder, so it builds the same "label:hook" form by hand.
    void OnFirstRun() override { Recorder::Journal().push_back(label + ":firstRun"); }
};

/// On its first frame adds an object with a Recorder labelled "new" to the scene (a Stepper,
/// which also has physics and late hooks, when `spawnsStepper` is set).
class Spawner : public Recorder {
  public:
    bool spawnsStepper = false;
    static void Describe(ComponentInfoBuilder<Spawner>& d) {
        d.Name("Spawner");
        d.Field("label", &Recorder::label);
        // Described as a field so that a scene's JSON can set it.
        d.Field("spawnsStepper", &Spawner::spawnsStepper);
    }

  protected:
    void OnFrame() override {
        // Called first, so "s:frame" is in the journal before the hooks of the object made below.
        Recorder::OnFrame();
        // One object only; without this every frame would add another.
        if (spawned_) return;
        spawned_ = true;
        SceneObject& spawned = GetScene().CreateObject("Spawned");
        Recorder* made = spawnsStepper ? spawned.Add<Stepper>() : spawned.Add<Recorder>();
        // Add has already run the created and shown hooks by now, which is why the tests expect
        // ":created" and ":shown" with no label.
        made->label = "new";
    }

  private:
    bool spawned_ = false;
};

class LifecycleTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The types must be registered before a scene is opened, since its JSON names them by
        // string.
        ComponentRegistry::Register<Recorder>();
        ComponentRegistry::Register<Ticker>();
        ComponentRegistry::Register<Stepper>();
        ComponentRegistry::Register<FirstRunOnly>();
        ComponentRegistry::Register<Spawner>();
        // The journal is shared by all tests in the process, so lines from an earlier test could
        // still be in it.
        Recorder::Journal().clear();
    }
    static json Rec(const std::string& label, const std::string& type = "Recorder") {
        return {{"type", type}, {"label", label}};
    }
    // Makes an object with exactly one component.
    static json Obj(const std::string& name, const json& component) {
        return {{"name", name}, {"components", {component}}};
    }
    // At this length each frame holds exactly one physics step, which the expected lists count on.
    void RunFrame() { Run(1.0f / 60.0f); }
    std::vector<std::string> Take() {
        auto j = Recorder::Journal();
        Recorder::Journal().clear();
        return j;
    }
};

TEST_F(LifecycleTest, ShowsParentsFirstAndFirstRunsBeforeTheFirstFrame) {
    Open({{"objects",
           {{{"name", "Root"},
             {"components", {Rec("root")}},
             {"children", {{{"name", "Child"}, {"components", {Rec("child")}}}}}}}}});
    // Opening alone creates and shows, before any frame has run. The parent is both created and
    // shown before its child is even created.
    EXPECT_EQ(Take(), (std::vector<std::string>{"root:created", "root:shown", "child:created",
                                                "child:shown"}));
    Run(1.0f / 60.0f);
    // The fixed step comes before the frame pass, so both first-run there.
    EXPECT_EQ(Take(), (std::vector<std::string>{"root:firstRun", "child:firstRun", "root:frame",
                                                "child:frame"}));
    Run(1.0f / 60.0f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"root:frame", "child:frame"}));
}

TEST_F(LifecycleTest, HidesChildrenFirstAndShowsAgainWithoutRecreating) {
    Open({{"objects",
           {{{"name", "Root"},
             {"components", {Rec("root")}},
             {"children", {{{"name", "Child"}, {"components", {Rec("child")}}}}}}}}});
    Take();
    At("/Root").SetActive(false);
    // Hiding goes in the opposite order to showing, so a child is hidden while its parent is still
    // shown.
    EXPECT_EQ(Take(), (std::vector<std::string>{"child:hidden", "root:hidden"}));
    Run(1.0f / 60.0f);
    EXPECT_TRUE(Take().empty()) << "a hidden object gets no frames";
    At("/Root").SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"root:shown", "child:shown"}));
}

TEST_F(LifecycleTest, InactiveObjectIsNotCreatedUntilShown) {
    // Being inactive holds back even the created hook, which runs when the object is first shown.
    Open({{"objects", {{{"name", "Sleeper"}, {"active", false}, {"components", {Rec("s")}}}}}});
    Run(0.1f);
    EXPECT_TRUE(Take().empty());
    At("/Sleeper").SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"s:created", "s:shown"}));
}

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrameAndVisitsChildrenFirst) {
    Open({{"objects",
           {{{"name", "Root"},
             {"components", {Rec("root")}},
             {"children", {{{"name", "Child"}, {"components", {Rec("child")}}}}}},
            {{"name", "Other"}, {"components", {Rec("other")}}}}}});
    Run(1.0f / 60.0f);
    Take();
    SceneObject& root = At("/Root");
    Ref<SceneObject> ref = &root;
    // Only marks the object and its children. The real removal comes at the end of the next frame,
    // after which the root reference dangles and only ref may still be asked.
    GetScene().Destroy(root);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    EXPECT_EQ(GetScene().FindByPath("/Root"), &root);
    Run(1.0f / 60.0f);
    EXPECT_FALSE(ref) << "a Ref reads empty once its target is gone";
    EXPECT_EQ(GetScene().FindByPath("/Root"), nullptr);
    // Marked objects get no frame; the others do.
    EXPECT_EQ(Take(), (std::vector<std::string>{"other:frame", "child:hidden", "root:hidden",
                                                "child:destroyed", "root:destroyed"}));
}

TEST_F(LifecycleTest, ComponentAddedBetweenFramesFirstRunsBeforeItsFirstFrame) {
    Open({{"objects", {{{"name", "Root"}, {"components", {Rec("root")}}}}}});
    Run(1.0f / 60.0f);
    Take();
    SceneObject& late = GetScene().CreateObject("Late");
    late.Add<Recorder>()->label = "late";
    // Label is set after the created and shown hooks ran: they were recorded with an empty label.
    EXPECT_EQ(Take(), (std::vector<std::string>{":created", ":shown"}));
    Run(1.0f / 60.0f);
    // The late object first-runs in the physics step, which precedes the frame pass, so its line
    // comes even before that of the older root.
    EXPECT_EQ(Take(), (std::vector<std::string>{"late:firstRun", "root:frame", "late:frame"}));
}

TEST_F(LifecycleTest, EachPassKeepsCreationOrderWhateverHooksTheClassesUse) {
    Open({{"objects",
           {Obj("A", Rec("a", "Stepper")), Obj("B", Rec("b")), Obj("C", Rec("c", "FirstRunOnly")),
            Obj("D", Rec("d", "Stepper"))}}});
    Take();
    // C has no step, frame or late hook, yet it still gets its first run at its place in creation
    // order, and then never appears again.
    RunFrame();
    // First runs come in creation order, interleaved with the steps of those that step.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:firstRun", "a:step", "b:firstRun", "c:firstRun",
                                                "d:firstRun", "d:step", "a:frame", "b:frame",
                                                "d:frame", "a:late", "d:late"}));
    RunFrame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:step", "d:step", "a:frame", "b:frame", "d:frame",
                                                "a:late", "d:late"}));
    // Destroyed between frames, A misses every pass of the next one; its hidden and destroyed
    // lines come only after the last late hook.
    GetScene().Destroy(At("/A"));
    RunFrame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"d:step", "b:frame", "d:frame", "d:late",
                                                "a:hidden", "a:destroyed"}));
    RunFrame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"d:step", "b:frame", "d:frame", "d:late"}));
}

TEST_F(LifecycleTest, HiddenComponentsMissPassesOnlyWhileHidden) {
    Open({{"objects", {Obj("Early", Rec("e", "Stepper")), Obj("Run", Rec("r", "Stepper"))}}});
    // Early was created and shown on opening but has not had its first run, and it still gets that
    // run later.
    At("/Early").SetActive(false);  // before it ever ran
    RunFrame();
    Take();
    At("/Run").SetActive(false);
    RunFrame();
    RunFrame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"r:hidden"}));
    // Shown in the order Run, Early, but the passes below still visit Early first: creation order
    // decides, not the order of showing. Run has had its first run and does not get another.
    At("/Run").SetActive(true);
    At("/Early").SetActive(true);
    RunFrame();
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"r:shown", "e:shown", "e:firstRun", "e:step", "r:step",
                                        "e:frame", "r:frame", "e:late", "r:late"}));
}

TEST_F(LifecycleTest, ComponentMadeDuringAPassWaitsForTheNextAndComesLast) {
    Open({{"objects", {Obj("S", Rec("s", "Spawner")), Obj("X", Rec("x", "Stepper"))}}});
    Take();
    // The new object appears while the frame pass is under way, and that pass does not reach it
    // even though it is last in line. Its first run comes in the next frame's physics step, after
    // x:step.
    RunFrame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"s:firstRun", "x:firstRun", "x:step", "s:frame",
                                                ":created", ":shown", "x:frame", "x:late"}));
    RunFrame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"x:step", "new:firstRun", "s:frame", "x:frame",
                                                "new:frame", "x:late"}));
}

TEST_F(LifecycleTest, LateHookOfAComponentMadeDuringAFrameWaitsForItsFirstRun) {
    json spawner = Rec("s", "Spawner");
    // A Stepper also has a late hook, and the late pass follows in the same frame as its creation.
    // It is left out there, because no hook may run before the first run.
    spawner["spawnsStepper"] = true;
    Open({{"objects", {Obj("S", spawner)}}});
    Take();
    RunFrame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"s:firstRun", "s:frame", ":created", ":shown"}));
    RunFrame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"new:firstRun", "new:step", "s:frame", "new:frame",
                                                "new:late"}));
}

TEST_F(LifecycleTest, AFrameRunsItsPhasesInOrderAndDrawsBeforeItRemovesAndSwitches) {
    // The path is made relative to the assets folder, as the test's scene file lies elsewhere.
    const std::string next =
        std::filesystem::relative(std::string(WF_TEST_DIR) + "/NextScene.json", WF_ASSETS_DIR)
            .string();
    // Added under the name that RequestLoad uses below.
    engine_->Scenes().Add({"Next", next});
    Open({{"objects", {Obj("A", Rec("a", "Stepper")), Obj("Doomed", Rec("d"))}}});
    const auto note = [](const std::string& line) {
        return [line] { Recorder::Journal().push_back(line); };
    };
    // Each window phase also says which frame the clock is on: input comes before it moves on.
    const auto noteFrame = [this](const std::string& phase) {
        return [this, phase] {
            Recorder::Journal().push_back(phase + " " +
                                          std::to_string(engine_->Clock().FrameCount()));
        };
    };
    engine_->SetFrameHooks({noteFrame("input"), noteFrame("render")});
    // Added after Open, so it reports only the switch to Next and not the first scene.
    engine_->AddSceneOpened(
        [](Scene& scene) { Recorder::Journal().push_back("opened " + scene.Name()); });
    SceneObject& a = At("/A");
    // A delay of zero still waits for the delayed calls of the coming frame, which run after its
    // frame pass.
    a.Get<Stepper>()->After(0.0f, "Ping");
    TweenSpec grow;
    grow.target = &a;
    grow.property = Tweener::LocalScale();
    grow.to = TweenValue(2.0f);
    // Far shorter than one frame, so the tween starts and completes within the single frame run
    // here.
    grow.duration = 0.001f;
    grow.onComplete = note("tweened");
    GetScene().Tweens().Start(std::move(grow));
    GetScene().Destroy(At("/Doomed"));
    // Only a request: the old scene still plays and draws its whole frame, and is then taken down
    // before Next is created.
    engine_->RequestLoad("Next");
    Take();
    RunFrame();
    EXPECT_EQ(Take(), (std::vector<std::string>{
                          "input 0", "a:firstRun", "a:step", "a:frame", "a:ping", "tweened",
                          "a:late", "render 1", "d:hidden", "d:destroyed", "a:hidden",
                          "a:destroyed", "next:created", "next:shown", "opened Next"}));
    EXPECT_EQ(GetScene().Name(), "Next");
}

TEST_F(LifecycleTest, SceneOpenedStepsAllRunInTheOrderAdded) {
    for (const char* name : {"first", "second"})
        engine_->AddSceneOpened([name](Scene&) { Recorder::Journal().push_back(name); });
    Open({{"objects", {Obj("A", Rec("a"))}}});
    // The steps run after the scene's own created and shown hooks, so they find its objects ready.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:created", "a:shown", "first", "second"}));
}

TEST_F(LifecycleTest, DelayedCallRunsOnScaledTimeAndFreezesAtTimeScaleZero) {
    Open({{"objects", {{{"name", "Root"}, {"components", {Rec("r")}}}}}});
    Run(1.0f / 60.0f);
    Take();
    auto* rec = At("/Root").Get<Recorder>();
    rec->After(0.5f, "Ping");
    engine_->Clock().SetTimeScale(0.0f);
    // Two seconds at scale zero would be far past the 0.5 delay if real time counted.
    Run(2.0f);
    for (const auto& line : Take())
        EXPECT_NE(line, "r:ping") << "paused game time must not run the call";
    engine_->Clock().SetTimeScale(1.0f);
    // 0.45 seconds of game time fall short of the 0.5 delay, and the further 0.1 passes it. The
    // call must then run exactly once.
    Run(0.45f);
    for (const auto& line : Take()) EXPECT_NE(line, "r:ping");
    Run(0.1f);
    const auto lines = Take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "r:ping"), 1);
}

TEST_F(LifecycleTest, DelayedCallSurvivesHidingButNotDestruction) {
    Open({{"objects",
           {{{"name", "A"}, {"components", {Rec("a")}}},
            {{"name", "B"}, {"components", {Rec("b")}}}}}});
    At("/A").Get<Recorder>()->After(0.2f, "Ping");
    At("/B").Get<Recorder>()->After(0.2f, "Ping");
    At("/A").SetActive(false);
    GetScene().Destroy(At("/B"));
    // Both delays are well past by now. Hiding A does not cancel its call, while B's goes away
    // with B.
    Run(0.5f);
    const auto lines = Take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "a:ping"), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "b:ping"), lines.end());
}

TEST_F(LifecycleTest, UnknownDelayedOperationIsLoggedNotFatal) {
    Open({{"objects", {{{"name", "A"}, {"components", {Rec("a")}}}}}});
    // The delay takes a plain string, so a wrong name can show up only at run time. The log line
    // gives the operation, the component type and the object's path, and the scene runs on.
    At("/A").Get<Recorder>()->After(0.0f, "NoSuchThing");
    Run(0.1f);
    EXPECT_TRUE(Logged("No operation 'NoSuchThing' on Recorder of /A"));
}

TEST_F(LifecycleTest, RoutineWaitsGameTimeAndEndsWhenHidden) {
    Open({{"objects", {{{"name", "T"}, {"components", {{{"type", "Ticker"}}}}}}}});
    auto* ticker = At("/T").Get<Ticker>();
    // Enough game time for two ticks but not for a third.
    Run(1.26f);
    EXPECT_EQ(ticker->ticks, 2);
    engine_->Clock().SetTimeScale(0.0f);
    Run(3.0f);
    EXPECT_EQ(ticker->ticks, 2);
    engine_->Clock().SetTimeScale(1.0f);
    At("/T").SetActive(false);
    // Hiding ends the routine at once, with no frame needed in between.
    EXPECT_EQ(GetScene().GetScheduler().LiveRoutines(), 0u);
    Run(2.0f);
    EXPECT_EQ(ticker->ticks, 2);
    At("/T").SetActive(true);  // showing again starts a fresh routine
    Run(0.55f);
    // One more tick on the old count: the component and its counter were kept, and only the
    // routine began anew.
    EXPECT_EQ(ticker->ticks, 3);
}

TEST_F(LifecycleTest, RoutineGoesWithItsDestroyedObject) {
    Open({{"objects", {{{"name", "T"}, {"components", {{{"type", "Ticker"}}}}}}}});
    GetScene().Destroy(At("/T"));
    // Destroy only marks the object, so one frame has to pass before the object and its routine
    // are gone.
    Run(1.0f / 60.0f);
    EXPECT_EQ(GetScene().GetScheduler().LiveRoutines(), 0u);
    Run(1.0f);  // nothing resumes a freed routine (the sanitizer build watches this)
}

}  // namespace
}  // namespace wf::test
