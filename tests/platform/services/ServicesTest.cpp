/*
 * Checks that analytics events and advertising requests are logged, that events are also appended
 * to a JSON file, and that page requests reach the link opener. Analytics is called through static
 * methods and keeps its file path between calls, so the fixture resets the path after each test.
 * Advertising takes its opener from a ServiceTable: the tests put a recorder there and read back
 * what would have started. The last test follows that route from an engine to its active scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/scenes/Engine.h"
#include "platform/services/Advertising.h"
#include "platform/services/Analytics.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingLinkOpener.h"

namespace wf::test {
namespace {

// Gives each test a folder named after the running test, so two tests of this fixture never share
// a file.
class AnalyticsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("wf_analytics_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was cut short may have left this folder behind. Events are appended, so old
        // lines in it would be counted with the new ones.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        // The path is state shared by the whole process. Without this reset, later events would
        // still go to a path inside the folder removed next.
        Analytics::SetFile("");
        std::filesystem::remove_all(dir_);
    }
    // Parses each line on its own, so one broken line throws and fails the test. A file that
    // cannot be opened gives an empty list.
    static std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
        std::vector<nlohmann::json> out;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    std::filesystem::path dir_;
};

TEST_F(AnalyticsTest, EachEventIsOneLogLineAndOneAppendedJsonLine) {
    const auto file = dir_ / "analytics.jsonl";
    Analytics::SetFile(file.string());
    LogCapture log;
    Analytics::Record(AnalyticsEvent::LevelStarted, "Pause_panel", "Paused");
    Analytics::Record(AnalyticsEvent::LevelFailed, "Fail", "Game_Over");
    Analytics::Record(AnalyticsEvent::LevelCompleted, "Success", "quote \" and \xff byte");
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "Analytics LevelStarted: Pause_panel, Paused",
                               "Analytics LevelFailed: Fail, Game_Over",
                               "Analytics LevelCompleted: Success, quote \" and \xff byte"}))
        << "the log keeps the text as it came";
    // The file is read while it is still the one in use, so an event must have reached it by the
    // time Record returns.
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 3u);
    // The inner braces become a JSON array, because the library builds an object only when every
    // element is itself a pair that starts with a string.
    EXPECT_EQ(lines[0],
              (nlohmann::json{{"event", "LevelStarted"}, {"texts", {"Pause_panel", "Paused"}}}));
    EXPECT_EQ(lines[1],
              (nlohmann::json{{"event", "LevelFailed"}, {"texts", {"Fail", "Game_Over"}}}));
    // The stray byte becomes U+FFFD (EF BF BD) so that the file stays readable JSON.
    EXPECT_EQ(lines[2], (nlohmann::json{{"event", "LevelCompleted"},
                                        {"texts", {"Success", "quote \" and \xef\xbf\xbd byte"}}}));
}

TEST_F(AnalyticsTest, WithoutAFileOrWithAnUnwritableOneTheEventStillReachesTheLog) {
    LogCapture log;
    Analytics::Record(AnalyticsEvent::LevelStarted, "a", "b");
    EXPECT_EQ(log.Lines().size(), 1u) << "no file set: log only";
    // Two folders on the way do not exist, so the file cannot be opened. The event is logged as
    // usual and a second line reports the failed append: with the first event that makes three
    // lines.
    Analytics::SetFile((dir_ / "missing" / "deeper" / "analytics.jsonl").string());
    Analytics::Record(AnalyticsEvent::LevelStarted, "c", "d");
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[1], "Analytics LevelStarted: c, d");
    EXPECT_NE(log.Lines()[2].find("cannot append"), std::string::npos) << log.Lines()[2];
}

TEST(AdvertisingTest, EachRequestIsOneLogLineAndThePagesGoToTheBrowser) {
    // The recorder is declared after the table it works on, so it is destroyed first, while the
    // table still exists.
    ServiceTable services;
    RecordingLinkOpener opener(services);
    LogCapture log;
    Advertising::ShowRateUs(services);
    Advertising::ShowMoreGames(services);
    Advertising::ShowRewardedVideo();
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_NE(log.Lines()[0].find("rate-us"), std::string::npos);
    EXPECT_NE(log.Lines()[1].find("more-games"), std::string::npos);
    EXPECT_NE(log.Lines()[2].find("rewarded video"), std::string::npos);
    using Argv = std::vector<std::string>;
    // The whole list is compared, which checks the order of the two pages and also that nothing
    // else was started.
    const std::vector<Argv> expected = {{"xdg-open", std::string(Advertising::kRateUsPage)},
                                        {"xdg-open", std::string(Advertising::kMoreGamesPage)}};
    EXPECT_EQ(opener.Started(), expected) << "the rewarded video opens nothing";
}

TEST(AdvertisingTest, AHeadlessRunOpensNoPage) {
    ServiceTable services;
    RecordingLinkOpener opener(services, true);
    Advertising::ShowRateUs(services);
    Advertising::ShowMoreGames(services);
    EXPECT_TRUE(opener.Started().empty());
}

TEST(AdvertisingTest, AScenesRequestsGoThroughItsEnginesOpenerAndAHeadlessOneOpensNothing) {
    Engine engine(WF_ASSETS_DIR);
    // This has to come before the recorder is set up, or an opener found here would not show that
    // the engine had one of its own.
    ASSERT_NE(engine.Services().Find<LinkOpener>(), nullptr) << "the engine registers its own";
    RecordingLinkOpener opener(engine.Services());
    std::string error;
    ASSERT_TRUE(engine.OpenDocument("Menu", {{"objects", nlohmann::json::array()}}, &error))
        << error;
    const ServiceTable& sceneServices = engine.ActiveScene()->Services();
    Advertising::ShowRateUs(sceneServices);
    ASSERT_EQ(opener.Started().size(), 1u);
    // The mode is set through the engine's table and the request goes through the scene's. The
    // count stays at one only if both lead to the same opener.
    engine.Services().Get<LinkOpener>().SetHeadless(true);
    Advertising::ShowMoreGames(sceneServices);
    EXPECT_EQ(opener.Started().size(), 1u) << "marked headless on the engine: nothing opens";
}

}  // namespace
}  // namespace wf::test
