// Turns the car on show in the battle showroom by a scripted mouse drag, through the real
// binary in a window, and presses a button after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/WindowRun.h"

namespace wf::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr double kDragAt = 11.0;

std::string OnMenu(double after, const json& action) {
    json event = {{"scene", "MainMenu"}, {"after", after}};
    event.update(action);
    return event.dump() + "\n";
}

std::string ClickBound(double after, const std::string& operation, const std::string& label = "") {
    json target = {{"bound", operation}};
    if (!label.empty()) target["text"] = label;
    return OnMenu(after, {{"click", target}});
}

/// What one run through the menus into the showroom left behind.
struct ShowroomRun {
    int code = -1;
    std::string log;
    Picture before;  ///< just before the drag
    Picture after;   ///< once the drag has ended and the look has eased
    std::string price;
};

class ShowroomLookEndToEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("wf_look_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!std::getenv("WF_KEEP_SCREENSHOTS")) fs::remove_all(dir_);
    }
    /// From a fresh save into the showroom, a drag of 300 px to the right begun at `from`,
    /// then a click on ">".
    ShowroomRun Run(const std::string& name, const json& from) {
        const fs::path run = dir_ / name;
        fs::create_directories(run);
        std::ofstream(run / "look.jsonl")
            << ClickBound(2.5, "EnableMenu", "BATTLE") << ClickBound(4.0, "PlayFreeForAll")
            << ClickBound(7.0, "Next", "NEXT")
            << OnMenu(kDragAt, {{"drag", {{"from", from}, {"by", {300, 0}}, {"seconds", 1.0}}}})
            << ClickBound(kDragAt + 2.5, "Next", ">");
        const std::string args = "--assets " + std::string(WF_ASSETS_DIR) + " --save " +
                                 (run / "save.db").string() + " --script " +
                                 (run / "look.jsonl").string() + " --screenshot-at 10.8 " +
                                 (run / "before.png").string() + " --screenshot-at 12.6 " +
                                 (run / "after.png").string() + " --quit-at 14.5 --dump-ui " +
                                 (run / "ui.json").string();
        ShowroomRun result;
        result.code = RunInWindow(WF_BINARY, args, run / "run.log");
        result.log = ReadText(run / "run.log");
        if (result.code != 0) return result;
        result.before = DecodePng(run / "before.png");
        result.after = DecodePng(run / "after.png");
        const json ui = json::parse(ReadText(run / "ui.json"));
        for (const json& w : ui["widgets"]) {
            if (w["path"] == "/MonsterSelection/BuyPanel/Price") result.price = w.value("text", "");
        }
        return result;
    }
    static bool NoDisplay(const ShowroomRun& run) {
        return run.code != 0 && (run.log.find("no display with OpenGL") != std::string::npos ||
                                 run.log.find("Xvfb failed to start") != std::string::npos);
    }
    fs::path dir_;
};

// The same mouse movement twice: once begun on the floor behind the car, once begun on the
// BACK button (and let go off it). Everything else (the car's own spin, the backdrop camera's
// small sway with the mouse) is alike in both, so what tells the two apart is the drag's swing
// of the view round the car; the button neither turns the view nor is pressed.
TEST_F(ShowroomLookEndToEndTest, ADragOffTheButtonsSwingsTheViewRoundTheCarAndButtonsStillWork) {
    const ShowroomRun dragged = Run("dragged", {640, 200});
    if (NoDisplay(dragged)) GTEST_SKIP() << "no display can be opened here:\n" << dragged.log;
    const ShowroomRun onButton = Run("onButton", {{"bound", "Back"}});
    ASSERT_EQ(dragged.code, 0) << dragged.log;
    ASSERT_EQ(onButton.code, 0) << onButton.log;
    for (const ShowroomRun* run : {&dragged, &onButton}) {
        EXPECT_EQ(run->log.find("event skipped"), std::string::npos)
            << "every event found its button, so BACK did not leave the showroom:\n"
            << run->log;
        EXPECT_EQ(run->price.rfind('$', 0), 0u)
            << "the > button, pressed after the drag, showed the next car (for sale): "
            << run->price;
        ASSERT_EQ(run->after.width, 1280);
    }
    // The back wall above the car, between the stats and price panels, and the car itself.
    const auto wall = [](const Picture& p, const Picture& q) {
        return p.DifferenceIn(q, 340, 100, 940, 165);
    };
    const auto car = [](const Picture& p, const Picture& q) {
        return p.DifferenceIn(q, 420, 250, 860, 450);
    };
    EXPECT_LT(wall(dragged.before, onButton.before), 1.0) << "the runs agree up to the drag";
    EXPECT_GT(wall(dragged.after, onButton.after), 3.0) << "only the drag swung the view round";
    EXPECT_GT(car(dragged.after, onButton.after), 8.0) << "the car is seen from another side";
}

}  // namespace
}  // namespace wf::test
