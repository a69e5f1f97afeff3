/*
 * These tests check that an object marked to be kept lives on when the scene it came from is
 * replaced. They open a scene in code, mark an object, switch between listed scenes, and then look
 * at the object's address, frame count, routine and journal lines. Everything left unmarked has to
 * go with its scene. The journal is shared by all counters, so tests that compare it whole clear
 * it right before the frame of interest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/scene/SceneObject.h"
#include "tests/platform/scene/Recorder.h"
#include "tests/platform/scenes/SceneChainFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

class KeepAcrossLoadsTest : public SceneChainFixture {
  protected:
    void SetUp() override {
        SceneChainFixture::SetUp();
        // The base fixture registers FrameCounter alone, and the scenes here also use Ticker.
        ComponentRegistry::Register<Ticker>();
    }
    static json Counter(const std::string& label) {
        return {{"type", "FrameCounter"}, {"label", label}};
    }
    /// A scene whose "Music" (with a child "Speaker") is kept, and a "Panel" that is not.
    SceneObject& OpenWithKept() {
        Open({{"objects",
               {{{"name", "Music"},
                 {"position", {1, 2, 3}},
                 {"components", {Counter("music"), {{"type", "Ticker"}}}},
                 {"children", {{{"name", "Speaker"}, {"components", {Counter("speaker")}}}}}},
                {{"name", "Panel"}, {"components", {Counter("panel")}}}}}});
        SceneObject& music = At("/Music");
        GetScene().KeepAcrossLoads(music);
        return music;
    }
    void LoadAndFrame(const std::string& scene) {
        engine_->RequestLoad(scene);
        engine_->Frame(1.0f / 60.0f);
        // A failed ASSERT returns from this helper but not from the calling test, which then
        // carries on in the wrong scene.
        ASSERT_EQ(SceneName(), scene);
    }
    static int Count(const std::string& line) {
        const auto& j = FrameCounter::Journal();
        return static_cast<int>(std::count(j.begin(), j.end(), line));
    }
};

TEST_F(KeepAcrossLoadsTest, AKeptObjectAndItsChildrenSurviveTwoLoadsWithTheirState) {
    SceneObject& music = OpenWithKept();
    Run(1.0f);
    const int ticksBefore = music.Get<Ticker>()->ticks;
    // One second of frames at one tick per half second.
    ASSERT_EQ(ticksBefore, 2);
    LoadAndFrame("Arena");
    LoadAndFrame("MainMenu");
    Run(1.0f);
    ASSERT_EQ(engine_->FindKept("Music"), &music) << "the same object, not a copy";
    // 60 frames from the first second, one for each of the two loads, and 60 from the last second
    // make 122.
    EXPECT_EQ(music.Get<FrameCounter>()->frames, 122) << "it had every frame";
    EXPECT_EQ(music.Child(0)->Get<FrameCounter>()->frames, 122) << "and so did its child";
    // About 2.03 s have passed in all, so the fifth tick at 2.5 s is not yet due.
    EXPECT_EQ(music.Get<Ticker>()->ticks, 4) << "its routine went on";
    EXPECT_EQ(music.placement.Position(), Vec3(1, 2, 3));
    // Counts cannot be negative, so a sum of 0 means that each of the three is 0.
    EXPECT_EQ(Count("music:hidden") + Count("music:destroyed") + Count("speaker:hidden"), 0);
    EXPECT_EQ(Count("panel:destroyed"), 1) << "what was not kept went with its scene";
    EXPECT_EQ(Count("arena:destroyed"), 1);
    EXPECT_EQ(GetScene().FindByPath("/Music"), nullptr) << "it is not part of the new scene";
}

TEST_F(KeepAcrossLoadsTest, KeptObjectsRunBeforeTheOpenScenesInEveryFrame) {
    OpenWithKept();
    LoadAndFrame("MainMenu");
    FrameCounter::Journal().clear();
    engine_->Frame(1.0f / 60.0f);
    EXPECT_EQ(FrameCounter::Journal(),
              (std::vector<std::string>{"music:frame", "speaker:frame", "menu:frame"}));
}

TEST_F(KeepAcrossLoadsTest, AKeptChildBecomesATopLevelObjectWhereItStood) {
    Open({{"objects",
           {{{"name", "Menu"},
             {"position", {10, 0, 0}},
             {"children",
              {{{"name", "Music"},
                {"position", {1, 0, 0}},
                {"components", {Counter("music")}}}}}}}}});
    SceneObject& music = At("/Menu/Music");
    GetScene().KeepAcrossLoads(music);
    EXPECT_EQ(music.Parent(), nullptr);
    // The parent's 10 and the child's own 1 along x become the object's own position of 11 once it
    // has no parent.
    EXPECT_EQ(music.placement.Position(), Vec3(11, 0, 0));
    LoadAndFrame("Arena");
    EXPECT_EQ(engine_->FindKept("Music"), &music);
    EXPECT_EQ(Count("music:destroyed"), 0) << "its old parent went, it did not";
}

TEST_F(KeepAcrossLoadsTest, AKeptObjectThatGameCodeDestroysGoesForGood) {
    SceneObject& music = OpenWithKept();
    LoadAndFrame("Arena");
    // After the load the object no longer belongs to the open scene, so it is destroyed through
    // its own scene and not through the fixture's GetScene().
    music.GetScene().Destroy(music);
    engine_->Frame(1.0f / 60.0f);
    EXPECT_EQ(Count("music:destroyed"), 1);
    EXPECT_EQ(Count("speaker:destroyed"), 1);
    EXPECT_EQ(engine_->FindKept("Music"), nullptr);
    LoadAndFrame("MainMenu");
    // Clears the lines written during the load, so the comparison sees a single frame.
    FrameCounter::Journal().clear();
    engine_->Frame(1.0f / 60.0f);
    EXPECT_EQ(FrameCounter::Journal(), (std::vector<std::string>{"menu:frame"}))
        << "nothing of it runs any more";
}

}  // namespace
}  // namespace wf::test
