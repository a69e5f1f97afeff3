// Plays a Death Match in a window through the real binary: under xvfb-run when there is no
// display, as CI runs it, and skipped only when no display can be opened at all.
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/store/SqliteStore.h"
#include "tests/support/PlayRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using wf::test::DecodePng;
using wf::test::Picture;
using wf::test::ReadText;

// The base fixture brings the temporary directory, the log and the run helpers. Run() is given the
// whole command line, including the play command where one is wanted, while Play() is given only
// the options of a match.
class PlayEndToEndTest : public wf::test::PlayRunTest {};

TEST_F(PlayEndToEndTest, WindowOptionsGivenBeforePlayAreTaken) {
    const fs::path shot = dir_ / "small.png";
    // The window size stands before the play command and the match options after it, which is the
    // order under test. The picture is taken at 0.2 s so that it is written before the run quits
    // at 0.3 s.
    const int code =
        Run("--width 800 --height 600 --assets " + std::string(WF_ASSETS_DIR) +
            " play --mode DeathMatch --cars 2 --time 5 --save " + (dir_ / "save.db").string() +
            " --screenshot-at 0.2 " + shot.string() + " --quit-at 0.3");
    // A machine without a display must skip and not fail, so this check has to come before the one
    // on the exit code.
    if (NoDisplay(code)) GTEST_SKIP() << "no display can be opened here:\n" << log_;
    ASSERT_EQ(code, 0) << log_;
    const Picture picture = DecodePng(shot);
    EXPECT_EQ(picture.width, 800);
    EXPECT_EQ(picture.height, 600);
}

TEST_F(PlayEndToEndTest, ADeathMatchIsDrivenPausedResumedAndDrawn) {
    const fs::path script = dir_ / "drive.jsonl";
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the run reads it. Resume is timed by realAt because the pause holds game time almost
    // still: at a time scale of 0.01 half a game second would take 50 real ones, so a click timed
    // by the game clock could hardly end the pause.
    std::ofstream(script) << R"({"at": 0.5, "down": "Up"}
{"at": 2.5, "down": "Right"}
{"at": 3.2, "up": "Right"}
{"at": 4.0, "press": "Escape"}
{"at": 4.5, "click": "/HUD/NoSuchWidget"}
{"realAt": 6.5, "click": "/HUD/PauseDialog/Panel/Resume"}
{"at": 9.5, "up": "Up"}
)";
    const fs::path start = dir_ / "start.png", paused = dir_ / "paused.png",
                   middle = dir_ / "middle.png";
    const int code = Play(
        "--mode DeathMatch --cars 8 --time 100 --vehicle 2 --seed 3 --assets " +
        std::string(WF_ASSETS_DIR) + " --save " + (dir_ / "save.db").string() + " --script " +
        script.string() + " --screenshot-at 1 " + start.string() + " --screenshot-at 5 " +
        paused.string() + " --screenshot-at 8 " + middle.string() + " --quit-at 10 --dump-ui " +
        (dir_ / "ui.json").string() + " --stats " + (dir_ / "stats.json").string());
    if (NoDisplay(code)) GTEST_SKIP() << "no display can be opened here:\n" << log_;
    ASSERT_EQ(code, 0) << log_;
    EXPECT_TRUE(Logged("drive.jsonl:5: no object at /HUD/NoSuchWidget"))
        << "a bad widget path is named and skipped";

    const json stats = json::parse(ReadText(dir_ / "stats.json"));
    EXPECT_GE(stats["gameSeconds"].get<double>(), 10.0);
    EXPECT_LT(stats["lowestTimeScale"].get<double>(), 0.01) << "the pause dialog held the game";
    EXPECT_GT(stats["playerMetres"].get<double>(), 20.0)
        << "the script's keys drove the player's car";
    ASSERT_EQ(stats["screenshots"].size(), 3u);
    for (const json& shot : stats["screenshots"]) {
        EXPECT_TRUE(shot["written"].get<bool>()) << shot.dump();
        EXPECT_GT(shot["playerMeshes"].get<int>(), 0)
            << "the player's car is in view: " << shot.dump();
        // Cars further off draw as one simplified mesh, their wheels in it.
        EXPECT_GE(shot["wheels"].get<int>(), 4)
            << "the player's car, near, on its own wheels: " << shot.dump();
    }

    // The order here fixes the indices used below: 0 is the start, 1 the pause and 2 the middle.
    std::vector<Picture> pictures;
    for (const fs::path& png : {start, paused, middle}) {
        pictures.push_back(DecodePng(png));
        EXPECT_EQ(pictures.back().width, 1280) << png;
        EXPECT_EQ(pictures.back().height, 720) << png;
        // A blank frame has one colour, a bare interface over a cleared screen a few dozen; the
        // shaded arena and cars give hundreds even in the lower part, below the interface.
        EXPECT_GT(pictures.back().DistinctColours(), 500u) << png << " looks blank";
        // 720 * 6 / 10 is row 432, so only the lowest 288 rows are counted.
        EXPECT_GT(pictures.back().DistinctColours(720 * 6 / 10), 150u)
            << png << ": no arena in the lower part";
    }
    EXPECT_GT(pictures[0].DifferenceFrom(pictures[2]), 5.0)
        << "the car moved on between the start and the middle";
    EXPECT_GT(pictures[0].DifferenceFrom(pictures[1]), 5.0)
        << "the pause dialog covers the picture";

    const json ui = json::parse(ReadText(dir_ / "ui.json"));
    std::map<std::string, json> widgets;
    // Indexing by path lets the checks name a widget directly; if two widgets shared a path, the
    // later one would stay.
    for (const json& w : ui["widgets"]) widgets[w["path"]] = w;
    // Indexing the map with a path it lacks would add a null entry, and reading text from null
    // throws. Asserting first gives a plain failure instead.
    ASSERT_TRUE(widgets.contains("/HUD/Clock"));
    const std::string clock = widgets["/HUD/Clock"]["text"];
    const auto colon = clock.find(':');
    ASSERT_NE(colon, std::string::npos) << clock;
    // The clock reads minutes and seconds, so "1:30" becomes 1 * 60 + 30 = 90. The two seconds of
    // tolerance below allow for rounding on the clock face and for the frame on which the run
    // quits.
    const int left = std::stoi(clock.substr(0, colon)) * 60 + std::stoi(clock.substr(colon + 1));
    EXPECT_NEAR(left, 90, 2) << "ten seconds of a 100 s match have gone: " << clock;
    EXPECT_FALSE(widgets["/HUD/PauseDialog"]["active"].get<bool>()) << "resumed and closed";
    EXPECT_TRUE(widgets["/HUD/PauseButton"]["active"].get<bool>());
    EXPECT_TRUE(widgets["/HUD/PauseButton"]["interactable"].get<bool>());
}

TEST_F(PlayEndToEndTest, TheEndDialogsButtonsGoHomeToTheMainMenuOrPlayTheMatchAgain) {
    struct Case {
        const char* button;
        const char* then;  ///< the scene the press opened
    };
    // Both cases reuse the same files in dir_. Script and dumps are looked at only within their
    // own pass, but the save is handed on, so the second match starts from what the first one
    // left.
    for (const Case c : {Case{"Home", "MainMenu"}, Case{"Restart", "GamePlay"}}) {
        const fs::path script = dir_ / "end.jsonl";
        // The raw string stops just before the button's name, and the ordinary string closes the
        // JSON after it. For Home the click goes to /HUD/DMEndDialog/Panel/Home. It comes at 3.5
        // s, well after the 2 s match has ended and its dialog can be up.
        std::ofstream(script) << R"({"at": 3.5, "click": "/HUD/DMEndDialog/Panel/)" << c.button
                              << "\"}\n";
        const int code =
            Play("--mode DeathMatch --cars 4 --time 2 --assets " + std::string(WF_ASSETS_DIR) +
                 " --save " + (dir_ / "save.db").string() + " --script " + script.string() +
                 " --quit-at 5 --dump-ui " + (dir_ / "ui.json").string() + " --stats " +
                 (dir_ / "stats.json").string());
        if (NoDisplay(code)) GTEST_SKIP() << "no display can be opened here:\n" << log_;
        ASSERT_EQ(code, 0) << c.button << "\n" << log_;
        const json stats = json::parse(ReadText(dir_ / "stats.json"));
        // Scenes are listed in the order they opened, so entry 0 is the match the run began with
        // and entry 1 is what the button led to. A button that did nothing would leave one entry,
        // and the indexing below relies on there being two.
        ASSERT_EQ(stats["scenes"].size(), 2u) << c.button << ": " << stats["scenes"].dump();
        EXPECT_EQ(stats["scenes"][0]["name"], "GamePlay");
        EXPECT_EQ(stats["scenes"][1]["name"], c.then) << c.button;
        EXPECT_GT(stats["scenes"][1]["realSeconds"].get<double>(), 3.5) << c.button;
        const json ui = json::parse(ReadText(dir_ / "ui.json"));
        EXPECT_EQ(ui["scene"], c.then) << c.button;
        // Only Restart ends in a scene with a match clock and an end dialog to look at; Home has
        // finished its checks here.
        if (std::string(c.button) != "Restart") continue;
        std::map<std::string, json> widgets;
        for (const json& w : ui["widgets"]) widgets[w["path"]] = w;
        EXPECT_FALSE(widgets["/HUD/DMEndDialog"]["active"].get<bool>())
            << "the new match has no end dialog up";
        // Restarted at about 4 s with a 2 s match, so about one second is left at 5 s.
        const std::string clock = widgets["/HUD/Clock"]["text"];
        EXPECT_TRUE(clock == "0:01" || clock == "0:02")
            << "its clock runs from the match time again: " << clock;
    }
}

TEST_F(PlayEndToEndTest, AMatchWithoutOptionsIsTheMatchSetupARunStartsWith) {
    const int code =
        Play("--assets " + std::string(WF_ASSETS_DIR) + " --save " + (dir_ / "save.db").string() +
             " --quit-at 0.5 --stats " + (dir_ / "stats.json").string());
    if (NoDisplay(code)) GTEST_SKIP() << "no display can be opened here:\n" << log_;
    ASSERT_EQ(code, 0) << log_;
    const json stats = json::parse(ReadText(dir_ / "stats.json"));
    ASSERT_EQ(stats["scenes"].size(), 1u) << stats["scenes"].dump();
    const json& opened = stats["scenes"][0];
    EXPECT_EQ(opened["name"], "GamePlay");
    EXPECT_EQ(opened["realSeconds"], 0.0) << "the match is the run's first scene";
    // These four values are the defaults when no option or menu has chosen a match. The test of
    // the run without a play command expects the same four, so a changed default has to be changed
    // in both places.
    EXPECT_EQ(opened["battleMode"], "CaptureTheFlag");
    EXPECT_EQ(opened["totalPlayers"], 6);
    EXPECT_EQ(opened["matchTime"], 100.0);
    EXPECT_EQ(opened["playerCarIndex"], 2);
}

TEST_F(PlayEndToEndTest, TheEndDialogsButtonsPlayAgainOrGoHomeAndTheMenuLeadsBackToAMatch) {
    // Restart once a 2 s match is over, home once the second is, then through the menu's battle
    // pages to the showroom's play button, all by clicks where the widgets are drawn.
    const fs::path script = dir_ / "end.jsonl";
    // Each step leaves room for what it waits on. The first match is over by 3.5 s; the restarted
    // one begins soon after that and, at 2 s long, is over by 7 s. The gaps before 9.5 and 13 s
    // give the menu and the showroom time to open.
    std::ofstream(script) << R"({"at": 3.5, "click": "/HUD/DMEndDialog/Panel/Restart"}
{"at": 7.0, "click": "/HUD/DMEndDialog/Panel/Home"}
{"at": 9.5, "click": "/Menu/Columns/BattleSlot/Battle"}
{"at": 10.0, "click": "/ModeSelection/DeathMatchButton"}
{"at": 10.6, "click": "/ModeSelection/DeathMatchPanel/Next"}
{"at": 13.0, "click": "/MonsterSelection/BuyPanel/Play"}
)";
    const int code = Play(
        "--mode DeathMatch --cars 4 --time 2 --assets " + std::string(WF_ASSETS_DIR) + " --save " +
        (dir_ / "save.db").string() + " --script " + script.string() + " --quit-at 16 --dump-ui " +
        (dir_ / "ui.json").string() + " --stats " + (dir_ / "stats.json").string());
    if (NoDisplay(code)) GTEST_SKIP() << "no display can be opened here:\n" << log_;
    ASSERT_EQ(code, 0) << log_;
    EXPECT_FALSE(Logged("event skipped")) << "every click found its widget:\n" << log_;
    const json stats = json::parse(ReadText(dir_ / "stats.json"));
    EXPECT_EQ(stats["scenesOpened"], 4) << "match, restart, menu, match";
    EXPECT_EQ(stats["scene"], "GamePlay");
    const json ui = json::parse(ReadText(dir_ / "ui.json"));
    std::map<std::string, json> widgets;
    for (const json& w : ui["widgets"]) widgets[w["path"]] = w;
    EXPECT_FALSE(widgets["/HUD/DMEndDialog"]["active"].get<bool>())
        << "the new match has no end dialog up";
    // The menu's Death Match panel starts at 100 s; about three of them have gone by 16 s.
    const std::string clock = widgets["/HUD/Clock"]["text"];
    // Comparing as text works because both bounds have one minute digit and two second digits, so
    // the order of the characters is the order of the times: "1:37" lies between "1:30" and
    // "1:40".
    EXPECT_TRUE(clock >= "1:30" && clock <= "1:40")
        << "the panel's time reached the match: " << clock;
}

TEST_F(PlayEndToEndTest, AMalformedScriptStopsTheRunWithOneClearMessage) {
    const fs::path script = dir_ / "bad.jsonl";
    // The first event is valid and the second is not, so the message has to name the right line of
    // the script as well as the key.
    std::ofstream(script) << "{\"at\": 1, \"down\": \"Up\"}\n{\"at\": 2, \"down\": \"Jump\"}\n";
    // No check for a display is needed here, since the run is expected to end before it opens a
    // window.
    EXPECT_EQ(Play("--script " + script.string() + " --save " + (dir_ / "save.db").string()), 1);
    EXPECT_TRUE(Logged("bad.jsonl:2: key \"Jump\" is none of")) << log_;
    EXPECT_FALSE(Logged("Window:")) << "no window is opened for a script that cannot run";
}

/// The price of the showroom's second vehicle, the first that is not free, as the menu ships it.
int SecondVehiclesPrice() {
    const json showroom =
        json::parse(ReadText(fs::path(WF_ASSETS_DIR) / "scenes/MainMenu.showroom.json"));
    std::vector<int> prices;
    // The lambda calls itself for child objects, so it needs a named std::function that it can
    // capture by reference. It takes an object's own components before its children, which puts
    // the prices in the order the vehicles stand in the file.
    std::function<void(const json&)> visit = [&](const json& object) {
        for (const json& c : object.value("components", json::array())) {
            if (c["type"] == "MonsterSpecification") prices.push_back(c["price"].get<int>());
        }
        for (const json& child : object.value("children", json::array())) visit(child);
    };
    for (const json& object : showroom["objects"]) visit(object);
    // With fewer than two vehicles the answer is 0, which the caller's check for a price above 0
    // turns into a failure.
    return prices.size() > 1 ? prices[1] : 0;
}

/// A script line that clicks the button bound to `operation` (labelled `label`, if given) that
/// many seconds after `scene` opened.
std::string ClickBound(const std::string& scene, double after, const std::string& operation,
                       const std::string& label = "") {
    json target = {{"bound", operation}};
    // Several buttons can share one operation, and the label tells them apart: EnableMenu is bound
    // to both BATTLE and CAREER, and Next to both NEXT and the arrow.
    if (!label.empty()) target["text"] = label;
    // Each inner pair starts with a string, so the braces build a JSON object and not an array.
    // ClickBound("MainMenu", 4.0, "PlayFreeForAll") gives
    // {"after":4.0,"click":{"bound":"PlayFreeForAll"},"scene":"MainMenu"} and a newline, as a
    // script holds one event on each line.
    return json{{"scene", scene}, {"after", after}, {"click", target}}.dump() + "\n";
}

/// Texts of the interface dump by object path.
std::map<std::string, json> Widgets(const json& dump) {
    std::map<std::string, json> widgets;
    for (const json& w : dump["widgets"]) widgets[w["path"]] = w;
    return widgets;
}

/// Every "TotalEarning +N" the saved store wrote, in order.
std::vector<long long> CashAdded(const std::string& log) {
    std::vector<long long> added;
    // Only additions match, as the plus sign is required; the cash taken by a purchase is left out
    // of the list.
    const std::regex line(R"(Saved store: TotalEarning \+(\d+) written)");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator();
         ++it)
        added.push_back(std::stoll((*it)[1]));
    return added;
}

TEST_F(PlayEndToEndTest, PlainWreckfieldOpensTheFirstSceneOfTheListAndItsScriptWaitsForIt) {
    // A game whose list starts with a scene of its own, so that the first scene and nothing else
    // is what opens.
    const fs::path assets = dir_ / "assets";
    fs::create_directories(assets / "scenes");
    // GamePlay is listed but its scene file is never written, so Hall is the only scene these
    // assets can open.
    std::ofstream(assets / "scenes.json")
        << R"({"scenes": [{"name": "Hall", "file": "scenes/Hall.json"},
                          {"name": "GamePlay", "file": "scenes/GamePlay.json"}]})";
    std::ofstream(assets / "scenes/Hall.json") << R"({"objects": [{"name": "Sign", "components": [
        {"type": "UiRect", "size": [400, 100]}, {"type": "TextWidget", "text": "HALL"}]}]})";
    const fs::path script = dir_ / "hall.jsonl";
    // The first event asks for a button Hall does not have, and the log shows that it ran. The
    // second waits for GamePlay, which never opens, and so holds back the third. Both Hall events
    // fall due before the run quits at 1 s, so the third is silent because of the queue and not
    // for lack of time.
    std::ofstream(script) << ClickBound("Hall", 0.3, "YesExit")
                          << ClickBound("GamePlay", 0.0, "Home") << ClickBound("Hall", 0.5, "Home");
    // No play command is given, so the run has to pick its scene from the list in the assets.
    const int code =
        Run("--assets " + assets.string() + " --save " + (dir_ / "save.db").string() +
            " --script " + script.string() + " --quit-at 1 --stats " +
            (dir_ / "stats.json").string() + " --dump-ui " + (dir_ / "ui.json").string());
    if (NoDisplay(code)) GTEST_SKIP() << "no display can be opened here:\n" << log_;
    ASSERT_EQ(code, 0) << log_;
    const json stats = json::parse(ReadText(dir_ / "stats.json"));
    ASSERT_EQ(stats["scenes"].size(), 1u) << stats["scenes"].dump();
    const json& opened = stats["scenes"][0];
    EXPECT_EQ(opened["name"], "Hall");
    EXPECT_EQ(opened["battleMode"], "CaptureTheFlag") << "nothing chose a match";
    EXPECT_EQ(opened["totalPlayers"], 6);
    EXPECT_EQ(opened["matchTime"], 100.0);
    EXPECT_EQ(opened["playerCarIndex"], 2);
    EXPECT_EQ(json::parse(ReadText(dir_ / "ui.json"))["scene"], "Hall");
    EXPECT_TRUE(
        Logged("hall.jsonl:1: no shown button that a press would reach is bound to YesExit "
               "in scene Hall"))
        << "the first event waited for the hall and looked for its button there:\n"
        << log_;
    EXPECT_FALSE(Logged("bound to Home in scene Hall"))
        << "the Hall event waits behind the one for a scene that never opens:\n"
        << log_;
}

// From a fresh save through the menus into a Free For All and home again, clicking only buttons
// named by what they do; then a second run on the same save finds the vehicle bought.
TEST_F(PlayEndToEndTest, TheBattleRoadFromTheMenuIntoAMatchAndHomeKeepsWhatWasBought) {
    const int price = SecondVehiclesPrice();
    ASSERT_GT(price, 0) << "the showroom's second vehicle is for sale";
    // This rounds up to whole offers: a price of 2500 needs (2500 + 999) / 1000 = 3, and a price
    // of 2000 needs 2.
    const int offers = (price + 999) / 1000;  // each offer of the cash dialog adds 1000
    const double buyAt = 10.5, each = 0.5;
    // The play button is pressed one second after the purchase. With three offers that is 10.5 +
    // 0.5 * 3 + 1.0 = 13.0 s after the menu opened.
    const double playAt = buyAt + each * offers + 1.0;
    std::ostringstream road;
    road << ClickBound("MainMenu", 2.5, "EnableMenu", "BATTLE")
         << ClickBound("MainMenu", 4.0, "PlayFreeForAll");
    // Five presses, from 5.0 to 6.2 s, bring the match down to the 60 s checked below, and they
    // are done before NEXT is clicked at 7.0 s.
    for (int i = 0; i < 5; ++i) road << ClickBound("MainMenu", 5.0 + 0.3 * i, "DecreaseTime");
    road << ClickBound("MainMenu", 7.0, "Next", "NEXT") << ClickBound("MainMenu", 9.5, "Next", ">");
    // Each round tries to buy, which brings up the cash dialog while the money is short, and takes
    // one offer a quarter of a second later. With three offers the rounds start at 10.5, 11.0 and
    // 11.5 s.
    for (int i = 0; i < offers; ++i) {
        road << ClickBound("MainMenu", buyAt + each * i, "BuyCar")
             << ClickBound("MainMenu", buyAt + each * i + each / 2, "WatchVideoAd");
    }
    // After the last offer the price can be paid, so this press buys the vehicle. The Home click
    // counts from the opening of the match, 7 s after its 60 s are up, which leaves time for the
    // end dialog.
    road << ClickBound("MainMenu", buyAt + each * offers, "BuyCar")
         << ClickBound("MainMenu", playAt, "LoadDeathMatch")
         << ClickBound("GamePlay", 67.0, "Home");
    const fs::path script = dir_ / "road.jsonl";
    std::ofstream(script) << road.str();

    // Game seconds run with the menus' real ones (nothing pauses on this road), and the match
    // opens within a few seconds of the play button.
    const std::vector<std::pair<double, std::string>> pages = {
        {2.0, "menu"},
        {3.8, "modes"},
        {6.8, "freeForAllPanel"},
        {10.2, "showroom"},
        {buyAt + 0.2, "noCash"},
        {buyAt + each * offers + 0.5, "bought"},
        {playAt + 20, "match"},
        {playAt + 66, "endDialog"},
        {playAt + 76, "menuAgain"}};
    std::string shots;
    // The match opens less than 5 s after playAt, so the Home click at 67 s falls before playAt +
    // 72. The last picture at playAt + 76 therefore shows the menu again, and quitting at playAt +
    // 79 leaves time to write it.
    for (const auto& [at, name] : pages)
        shots += " --screenshot-at " + std::to_string(at) + " " + (dir_ / (name + ".png")).string();
    const std::string save = (dir_ / "save.db").string();
    const int code =
        Run("--assets " + std::string(WF_ASSETS_DIR) + " --save " + save + " --script " +
            script.string() + shots + " --quit-at " + std::to_string(playAt + 79) + " --stats " +
            (dir_ / "stats.json").string());
    if (NoDisplay(code)) GTEST_SKIP() << "no display can be opened here:\n" << log_;
    ASSERT_EQ(code, 0) << log_;
    EXPECT_FALSE(Logged("event skipped")) << "every click found its button:\n" << log_;

    const json stats = json::parse(ReadText(dir_ / "stats.json"));
    const json& scenes = stats["scenes"];
    ASSERT_EQ(scenes.size(), 3u) << scenes.dump();
    EXPECT_EQ(scenes[0]["name"], "MainMenu");
    EXPECT_EQ(scenes[1]["name"], "GamePlay");
    EXPECT_EQ(scenes[1]["battleMode"], "FreeForAll");
    EXPECT_EQ(scenes[1]["totalPlayers"], 4) << "the panel's own count, untouched";
    EXPECT_EQ(scenes[1]["matchTime"], 60.0) << "the panel's shortest time";
    EXPECT_EQ(scenes[1]["playerCarIndex"], 1) << "the vehicle just bought";
    EXPECT_EQ(scenes[2]["name"], "MainMenu");
    EXPECT_LT(scenes[1]["realSeconds"].get<double>(), playAt + 5.0);
    ASSERT_EQ(stats["screenshots"].size(), pages.size());
    for (const json& shot : stats["screenshots"]) {
        EXPECT_TRUE(shot["written"].get<bool>()) << shot.dump();
        const Picture picture = DecodePng(shot["file"].get<std::string>());
        EXPECT_EQ(picture.width, 1280) << shot["file"];
        EXPECT_GT(picture.DistinctColours(), 100u) << shot["file"] << " looks blank";
    }

    const std::vector<long long> added = CashAdded(log_);
    ASSERT_EQ(added.size(), static_cast<std::size_t>(offers) + 1)
        << "each offer, then the match's reward:\n"
        << log_;
    // The save began empty, so what is left is the offers less the price: for a price of 2500, 3 *
    // 1000 - 2500 = 500.
    const long long afterPurchase = 1000LL * offers - price;
    // The match ends after the last offer was taken, so its reward is the last addition in the
    // log.
    const long long reward = added.back();
    EXPECT_GT(reward, 0);

    // The same save, a new run: the showroom stands on the vehicle saved as the player's car, the
    // second; stepping back to the first and on again shows that it is.
    std::ofstream(script) << ClickBound("MainMenu", 2.5, "EnableMenu", "BATTLE")
                          << ClickBound("MainMenu", 4.0, "PlayFreeForAll")
                          << ClickBound("MainMenu", 7.0, "Next", "NEXT")
                          << ClickBound("MainMenu", 10.0, "Last", "<")
                          << ClickBound("MainMenu", 11.0, "Next", ">");
    // The first run has already opened a window on this machine, so a second one that fails is a
    // failure and not a reason to skip.
    ASSERT_EQ(Run("--assets " + std::string(WF_ASSETS_DIR) + " --save " + save + " --script " +
                  script.string() + " --quit-at 13 --dump-ui " + (dir_ / "ui.json").string()),
              0)
        << log_;
    EXPECT_FALSE(Logged("event skipped")) << log_;
    std::map<std::string, json> widgets = Widgets(json::parse(ReadText(dir_ / "ui.json")));
    EXPECT_EQ(widgets["/MonsterSelection/BuyPanel/Price"]["text"], "OWNED");
    EXPECT_FALSE(widgets["/MonsterSelection/BuyPanel/Buy"]["active"].get<bool>());
    EXPECT_TRUE(widgets["/MonsterSelection/BuyPanel/Play"]["interactable"].get<bool>());
    EXPECT_EQ(widgets["/MonsterSelection/TopBar/Cash/Amount"]["text"],
              std::to_string(afterPurchase + reward))
        << "the cash left after the purchase and the match's reward";
}

TEST_F(PlayEndToEndTest, TheCareerRoadBuysACarWinsTheFirstLevelAndOpensTheSecond) {
    const fs::path save = dir_ / "save.db";
    // The store is opened, written and let go in one statement, so the test does not hold the save
    // while the game runs. The 500 is the cash the run starts with when it buys the second
    // vehicle.
    wf::SqliteStore::Open(save.string())->SetInt("TotalEarning", 500);
    // Clicks by the unscaled clock are taken whenever they come, so they go first: the completed
    // dialog's Next is tried every two seconds, and is there only once the level is won. How long
    // the autopilot takes to win depends on the frame rate, so the run ends when the road does.
    std::ostringstream lines;
    // This writes 186 tries, from 30 to 400 s. Those that come before the level is won find no
    // button and are passed over, so this test does not check the log for skipped events.
    for (int second = 30; second <= 400; second += 2)
        lines << R"({"realAt": )" << second << R"(, "click": {"bound": "Next", "text": "NEXT"}})"
              << "\n";
    // These events are taken in order. Releasing Up in GamePlay changes nothing in the match, as
    // no key was pressed; it holds the queue until the match has opened. Without it the click on
    // level 2 would be due on the first visit to LevelSelection, where that level is still locked,
    // instead of on the return from the won match.
    lines
        << R"({"scene": "MainMenu", "after": 1.5, "click": {"bound": "EnableMenu", "text": "BATTLE"}}
{"scene": "MainMenu", "after": 3, "click": {"bound": "EnableMenu", "text": "CAREER"}}
{"scene": "MainMenu", "after": 4.5, "click": {"bound": "SANDSTORM"}}
{"scene": "vehicleSelection", "after": 1.5, "click": {"bound": "NextVehicle"}}
{"scene": "vehicleSelection", "after": 2.5, "click": {"bound": "ShowDialogs"}}
{"scene": "vehicleSelection", "after": 3.5, "click": {"bound": "Play"}}
{"scene": "LevelSelection", "after": 3, "click": {"bound": "LoadLevel", "text": "1"}}
{"scene": "LevelSelection", "after": 3.5, "click": {"bound": "play"}}
{"scene": "GamePlay", "after": 0.5, "up": "Up"}
{"scene": "LevelSelection", "after": 3, "click": {"bound": "LoadLevel", "text": "2"}}
{"scene": "LevelSelection", "after": 4, "quit": true}
)";
    const fs::path script = dir_ / "career.jsonl";
    std::ofstream(script) << lines.str();
    // The autopilot drives the player's car, as the script has no driving keys. The quit time of
    // 400 s is only the upper limit; the script's own quit event ends a run that gets through.
    const int code =
        Run("--autopilot --assets " + std::string(WF_ASSETS_DIR) + " --save " + save.string() +
            " --script " + script.string() + " --quit-at 400 --dump-ui " +
            (dir_ / "ui.json").string() + " --stats " + (dir_ / "stats.json").string());
    if (NoDisplay(code)) GTEST_SKIP() << "no display can be opened here:\n" << log_;
    ASSERT_EQ(code, 0) << log_;

    const json stats = json::parse(ReadText(dir_ / "stats.json"));
    std::vector<std::string> scenes;
    for (const json& scene : stats["scenes"]) scenes.push_back(scene["name"]);
    const std::vector<std::string> road = {"MainMenu", "vehicleSelection", "LevelSelection",
                                           "GamePlay", "LevelSelection"};
    // Comparing the whole list checks order and number together, so a match lost and retried, or a
    // scene opened twice, fails here.
    ASSERT_EQ(scenes, road) << log_;
    EXPECT_TRUE(Logged("kill :2")) << "both enemies of level 1 fell";
    EXPECT_TRUE(Logged("Analytics LevelCompleted: Success, Game_Complete"));

    auto store = wf::SqliteStore::Open(save.string());
    EXPECT_EQ(store->GetInt("Vehicle2"), 1) << "the Jackal was bought";
    // The stored value is 1 when level 2 is open, as the widgets below confirm, so it must not be
    // read as the number of the highest open level.
    EXPECT_EQ(store->GetInt("UnlockedLevel"), 1);
    EXPECT_GE(store->GetInt("TotalEarning"), 1000 + 2 * 200) << "level 1's reward was paid";

    const json ui = json::parse(ReadText(dir_ / "ui.json"));
    std::map<std::string, json> widgets;
    for (const json& w : ui["widgets"]) widgets[w["path"]] = w;
    const std::string second = "/LevelSelection/Levels/Slot2/Level2";
    ASSERT_TRUE(widgets.contains(second));
    EXPECT_TRUE(widgets[second]["interactable"].get<bool>()) << "level 2 is open";
    EXPECT_FALSE(widgets[second + "/Lock"]["active"].get<bool>());
    EXPECT_TRUE(widgets["/LevelSelection/Play"]["active"].get<bool>()) << "and it was picked";
    // One win opens one level, so the third has to stay shut.
    EXPECT_FALSE(widgets["/LevelSelection/Levels/Slot3/Level3"]["interactable"].get<bool>());
}

}  // namespace

namespace {

/// A minute of a player who backs into the arena's walls: from the spawn straight back into the
/// south wall, then each time a short turn forwards and a long reverse into the next wall.
std::string ReversingIntoEveryWall() {
    // One stretch of the drive: an optional turn forwards with the wheel held to one side, then a
    // straight reverse. A turn of 0 s leaves steer unused, as in the first leg, which starts
    // straight back from the spawn.
    struct Leg {
        const char* steer;
        double turnSeconds;
        double reverseSeconds;
    };
    // The reverses add up to 50.1 s and the turns to 9.0 s. With the start at 0.5 s the last key
    // is let go at 59.6 s, just before the test quits at 60 s, so a longer leg needs a later quit
    // time.
    const Leg legs[] = {{"Right", 0.0, 4.5}, {"Right", 1.6, 6.4}, {"Right", 1.6, 8.4},
                        {"Right", 1.6, 8.4}, {"Left", 1.0, 8.0},  {"Right", 1.6, 8.4},
                        {"Right", 1.6, 6.0}};
    std::ostringstream script;
    // The running time only grows, so the events are written in the order they fall due. The first
    // leg reverses from 0.5 to 5.0 s; the second turns from 5.0 to 6.6 s and reverses until 13.0
    // s.
    double at = 0.5;
    for (const Leg& leg : legs) {
        if (leg.turnSeconds > 0.0) {
            script << R"({"at": )" << at << R"(, "down": "Up"})" << '\n'
                   << R"({"at": )" << at << R"(, "down": ")" << leg.steer << "\"}\n";
            at += leg.turnSeconds;
            // Both keys go up at the very time the reverse begins, and stand before it in the
            // script, so the car does not get Up and Down together.
            script << R"({"at": )" << at << R"(, "up": "Up"})" << '\n'
                   << R"({"at": )" << at << R"(, "up": ")" << leg.steer << "\"}\n";
        }
        script << R"({"at": )" << at << R"(, "down": "Down"})" << '\n';
        at += leg.reverseSeconds;
        script << R"({"at": )" << at << R"(, "up": "Down"})" << '\n';
    }
    return script.str();
}

}  // namespace

TEST_F(PlayEndToEndTest, BackingIntoEveryWallWithRivalsAroundNeverBlindsTheCamera) {
    const fs::path script = dir_ / "walls.jsonl";
    std::ofstream(script) << ReversingIntoEveryWall();
    // The fixed seed and number of cars belong to the scenario: the legs are timed in seconds and
    // not steered by what the car meets, so another setup may send it elsewhere.
    const int code =
        Play("--mode DeathMatch --cars 10 --time 100 --seed 1 --assets " +
             std::string(WF_ASSETS_DIR) + " --save " + (dir_ / "save.db").string() + " --script " +
             script.string() + " --quit-at 60 --stats " + (dir_ / "stats.json").string());
    if (NoDisplay(code)) GTEST_SKIP() << "no display can be opened here:\n" << log_;
    ASSERT_EQ(code, 0) << log_;
    const json stats = json::parse(ReadText(dir_ / "stats.json"));
    // The figures are gathered once so that a failed camera check prints them all, as one of them
    // alone seldom tells what the camera did.
    const json figures = {{"frames", stats["frames"]},
                          {"cameraFrames", stats["cameraFrames"]},
                          {"cameraInsideCarFrames", stats["cameraInsideCarFrames"]},
                          {"maxNearestCarCover", stats["maxNearestCarCover"]},
                          {"maxPlayerCarCover", stats["maxPlayerCarCover"]},
                          {"cameraMostLift", stats["cameraMostLift"]},
                          {"playerMetres", stats["playerMetres"]}};
    // The camera has to be measured in more than nine frames out of ten: of 3000 frames, more than
    // 2700. Otherwise the limits below could hold merely because little was looked at.
    EXPECT_GT(stats["cameraFrames"].get<long long>(), stats["frames"].get<long long>() * 9 / 10)
        << figures.dump();
    // This and the lift below show that the drive really happened. A car stuck at its spawn would
    // keep the camera clear and pass the remaining checks without testing anything.
    EXPECT_GT(stats["playerMetres"].get<double>(), 150.0) << "the car went from wall to wall";
    EXPECT_GE(stats["cameraMostLift"].get<double>(), 0.75)
        << "the walls held the camera in and it rose over the car: " << figures.dump();
    EXPECT_EQ(stats["cameraInsideCarFrames"], 0) << figures.dump();
    // Neither the nearest car nor the player's own may reach a cover above 0.5 at its worst; these
    // are maxima over the run, so a single bad frame is enough to fail.
    EXPECT_LE(stats["maxNearestCarCover"].get<double>(), 0.5) << figures.dump();
    EXPECT_LE(stats["maxPlayerCarCover"].get<double>(), 0.5) << figures.dump();
}
