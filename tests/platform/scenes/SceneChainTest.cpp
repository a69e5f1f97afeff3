/*
 * These tests follow scene loads from the request to the switch: by name, index or alias, plain,
 * in the background or behind a cover, and with loads that are replaced or fail. The fixture's
 * file reader notes the thread of each read and holds one scene back until Release, which lets a
 * test observe the time while a read is under way. Tests that need frames to run on during a read
 * first call SetWaitForLoads(false). Scene names, the cover state, the log and the frame journal
 * then show what happened and when.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "platform/scene/SceneObject.h"
#include "tests/platform/scenes/SceneChainFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

class SceneChainTest : public SceneChainFixture {
  protected:
    /// Opens a scene made in code, outside the list, so that any listed scene is a change.
    void OpenStart() { Open({{"objects", {{{"name", "Start"}}}}}); }
    static bool Has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

TEST_F(SceneChainTest, TheFirstSceneOfTheListOpensFirst) {
    std::string error;
    ASSERT_TRUE(engine_->OpenFirst(&error)) << error;
    EXPECT_EQ(SceneName(), "MainMenu");
    EXPECT_EQ(engine_->ActiveScene()->BuildIndex(), 0);
    EXPECT_NE(GetScene().FindByPath("/Menu"), nullptr);
}

TEST_F(SceneChainTest, AnEmptyListHasNoFirstSceneToOpen) {
    // A separate engine, because the fixture's own already has scenes in its list.
    Engine empty(WF_ASSETS_DIR);
    std::string error;
    EXPECT_FALSE(empty.OpenFirst(&error));
    EXPECT_EQ(error, "no scene with build index 0");
    EXPECT_EQ(empty.ActiveScene(), nullptr);
}

TEST_F(SceneChainTest, ScenesLoadByNameByIndexAndByAliasPlainOrInTheBackground) {
    struct Case {
        const char* label;
        // A plain function pointer, so the lambdas below cannot capture anything and get the
        // engine as an argument.
        void (*ask)(Engine&);
        const char* scene;
        int index;
    };
    const Case cases[] = {
        {"by name", [](Engine& e) { e.RequestLoad("Arena"); }, "Arena", 1},
        {"by index", [](Engine& e) { e.RequestLoad(1); }, "Arena", 1},
        {"by alias", [](Engine& e) { e.RequestLoad("Main Menu"); }, "MainMenu", 0},
        {"background by name", [](Engine& e) { e.LoadInBackground("Arena"); }, "Arena", 1},
        {"background by index", [](Engine& e) { e.LoadInBackground(0); }, "MainMenu", 0},
        {"background by alias", [](Engine& e) { e.LoadInBackground("Main Menu"); }, "MainMenu", 0},
    };
    for (const Case& c : cases) {
        // Starting over each round matters: the second case also expects Arena and would pass
        // without loading anything if the first round's scene were still open.
        OpenStart();
        c.ask(*engine_);
        // "Fixture" is the name of the scene opened in code; "Start" is just the object in it.
        EXPECT_EQ(SceneName(), "Fixture") << c.label << ": nothing changes before the frame ends";
        engine_->Frame(1.0f / 60.0f);
        EXPECT_EQ(SceneName(), c.scene) << c.label;
        EXPECT_EQ(GetScene().BuildIndex(), c.index) << c.label;
        EXPECT_FALSE(engine_->LoadPending()) << c.label;
    }
}

TEST_F(SceneChainTest, AnIncludedPartAndTheTemplatesItNamesAreReadWithTheSceneOffTheMainThread) {
    OpenStart();
    engine_->LoadInBackground("Arena");
    engine_->Frame(1.0f / 60.0f);
    ASSERT_EQ(SceneName(), "Arena");
    const auto* crate = At("/Crate").Get<FrameCounter>();
    // Has to be an ASSERT, since the next line dereferences the partner.
    ASSERT_NE(crate->partner.Get(), nullptr);
    EXPECT_EQ(crate->partner->name, "ChainCrate");
    const std::vector<std::thread::id> threads = ReadThreads();
    ASSERT_EQ(threads.size(), 3u) << "the scene, its included part and the template";
    for (const std::thread::id id : threads) EXPECT_NE(id, std::this_thread::get_id());
    // BuiltOn holds the thread of the latest OnCreated call, here from the scene just built.
    EXPECT_EQ(FrameCounter::BuiltOn(), std::this_thread::get_id())
        << "objects and components are built on the main thread";
}

TEST_F(SceneChainTest, FramesGoOnWhileTheFilesAreReadAndTheSwitchComesAtTheEndOfAFrame) {
    // If the engine waited for its reads, the held-back one would block a frame until the reader's
    // time limit instead of letting frames go on.
    engine_->SetWaitForLoads(false);
    std::string error;
    ASSERT_TRUE(engine_->OpenFirst(&error)) << error;
    std::vector<std::string> phases;
    engine_->SetFrameHooks({{}, [&] { phases.push_back("render " + SceneName()); }});
    // Added after OpenFirst, so the opening of MainMenu is not among the phases.
    engine_->AddSceneOpened([&](Scene& scene) { phases.push_back("opened " + scene.Name()); });
    engine_->LoadBehindCover("Slow");
    Run(0.5f);
    EXPECT_EQ(SceneName(), "MainMenu") << "the read is held back";
    EXPECT_TRUE(engine_->LoadPending());
    EXPECT_TRUE(engine_->CoverShown());
    // Half a second at 60 frames per second is 30 frames, all counted by the old scene.
    EXPECT_EQ(At("/Menu").Get<FrameCounter>()->frames, 30) << "the old scene ran every frame";
    EXPECT_NEAR(engine_->Clock().RealTime(), 0.5, 1e-3) << "and its real clock went on";
    Release();
    ASSERT_TRUE(FramesUntilSwitched());
    EXPECT_EQ(SceneName(), "Slow");
    EXPECT_FALSE(engine_->CoverShown());
    ASSERT_GE(phases.size(), 2u);
    // The last two entries tell the order within the switching frame: drawing first, opening
    // second.
    EXPECT_EQ(phases[phases.size() - 2], "render MainMenu")
        << "the frame that switched drew the old scene first";
    EXPECT_EQ(phases.back(), "opened Slow");
}

TEST_F(SceneChainTest, ALoadAskedForWhileOneIsUnderWayReplacesIt) {
    engine_->SetWaitForLoads(false);
    OpenStart();
    engine_->LoadInBackground("Slow");
    Run(0.1f);
    engine_->LoadInBackground("Arena");
    // The first read is still held back at this point, so the switch to Arena must not depend on
    // it finishing.
    ASSERT_TRUE(FramesUntilSwitched());
    EXPECT_EQ(SceneName(), "Arena");
    // Released after the switch, so that the replaced read delivers its result late and has six
    // frames in which it could wrongly take over.
    Release();
    Run(0.1f);
    EXPECT_EQ(SceneName(), "Arena") << "the replaced read came in and was dropped";

    // Plain loads asked for in one frame: the last one wins.
    engine_->RequestLoad("Slow");
    // The gate is open by now, so "Slow" could load as well; it is the later request that keeps it
    // out. Waiting is still switched off, yet a plain load is expected to finish within one frame.
    engine_->RequestLoad("MainMenu");
    engine_->Frame(1.0f / 60.0f);
    EXPECT_EQ(SceneName(), "MainMenu");
}

TEST_F(SceneChainTest, AFailingLoadIsLoggedAndTheCurrentSceneStaysUntouched) {
    // Both modes must end the same way, whether the failure shows up in a frame that waits or in a
    // later one.
    for (const bool wait : {true, false}) {
        for (const char* scene : {"Broken", "Missing"}) {
            engine_->SetWaitForLoads(wait);
            // Opens MainMenu anew each round; the clearing below then removes what that wrote to
            // the log and journal.
            ASSERT_TRUE(engine_->OpenFirst(nullptr));
            log_->Clear();
            FrameCounter::Journal().clear();
            engine_->LoadBehindCover(scene);
            // A failed load must also end the pending state, or this would run into its frame
            // limit.
            ASSERT_TRUE(FramesUntilSwitched()) << scene;
            EXPECT_EQ(SceneName(), "MainMenu") << scene;
            EXPECT_FALSE(engine_->CoverShown()) << scene;
            EXPECT_EQ(log_->CountWith({"Scene load failed", scene}), 1) << scene;
            const auto& journal = FrameCounter::Journal();
            EXPECT_FALSE(Has(journal, "menu:hidden") || Has(journal, "menu:destroyed")) << scene;
            const int before = At("/Menu").Get<FrameCounter>()->frames;
            Run(0.1f);
            // 0.1 s at 60 frames per second is 6 frames.
            EXPECT_EQ(At("/Menu").Get<FrameCounter>()->frames, before + 6) << "it runs on";
        }
    }
}

TEST_F(SceneChainTest, ANameOrIndexOutsideTheListIsLoggedAndStartsNothing) {
    OpenStart();
    engine_->LoadInBackground("Atlantis");
    engine_->LoadInBackground(99);
    engine_->LoadBehindCover("Atlantis");
    // No frame has run since the requests, so each must have been refused and logged during the
    // call, and the cover must not have been raised.
    EXPECT_FALSE(engine_->LoadPending());
    EXPECT_FALSE(engine_->CoverShown());
    EXPECT_TRUE(Logged("Scene \"Atlantis\" is not in the scene list"));
    EXPECT_TRUE(Logged("No scene has build index 99"));
}

}  // namespace
}  // namespace wf::test
