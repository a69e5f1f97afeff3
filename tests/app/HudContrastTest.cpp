// Every text on the match HUD must read on whatever lies behind it: the game is run in a window,
// and each shown HUD text is found in the screenshot by its colour from the interface dump of the
// same frame, then measured against the pixels right around its letters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/PlayRun.h"

namespace wf::test {
namespace {

/// Relative luminance of an sRGB colour with channels 0..1.
double Luminance(double r, double g, double b) {
    auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double Contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

/// The byte the window shows for a widget colour channel 0..1: the picture is written through an
/// sRGB framebuffer, which encodes the channel on the way out.
int Shown(const json& channel) {
    const double c = std::clamp(channel.get<double>(), 0.0, 1.0);
    const double encoded = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
    return static_cast<int>(std::lround(encoded * 255.0));
}

struct Measure {
    std::size_t letters = 0;  ///< pixels drawn in the text's own colour
    std::size_t around = 0;   ///< pixels near them that are not
    double median = 0.0;      ///< contrast of the text against the median pixel around it
};

/// Letters are the pixels within `kTolerance` of the text colour in the box (widened for words
/// that land scaled up or spill over); around them, the ring of pixels that are not letter.
Measure MeasureText(const Picture& shot, const json& widget) {
    constexpr int kTolerance = 16;
    const json& box = widget["box"];
    const json& colour = widget["color"];
    // Big letters are magnified from the font's atlas, so their edges blur over more pixels:
    // the ring widens with the box, as the eye's notion of "around" does.
    const int ring = std::max(2, static_cast<int>(std::lround(box[3].get<double>() / 20.0)));
    const int rgb[3] = {Shown(colour[0]), Shown(colour[1]), Shown(colour[2])};
    const double h = box[3].get<double>();
    const int x0 = std::max(0, static_cast<int>(box[0].get<double>() - h * 0.2));
    const int y0 = std::max(0, static_cast<int>(box[1].get<double>() - h * 0.2));
    const int x1 = std::min(
        shot.width, static_cast<int>(box[0].get<double>() + box[2].get<double>() + h * 0.2));
    const int y1 = std::min(shot.height, static_cast<int>(box[1].get<double>() + h * 1.2));
    std::set<std::pair<int, int>> letters;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const unsigned char* p = shot.At(x, y);
            int worst = 0;
            for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(p[k] - rgb[k]));
            if (worst <= kTolerance) letters.insert({x, y});
        }
    }
    std::set<std::pair<int, int>> around;
    for (const auto& [x, y] : letters) {
        for (int dy = -ring; dy <= ring; ++dy) {
            for (int dx = -ring; dx <= ring; ++dx) {
                const std::pair<int, int> q{x + dx, y + dy};
                if (q.first < 0 || q.second < 0 || q.first >= shot.width ||
                    q.second >= shot.height || letters.contains(q))
                    continue;
                around.insert(q);
            }
        }
    }
    const double text = Luminance(rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0);
    std::vector<double> contrasts;
    for (const auto& [x, y] : around) {
        const unsigned char* p = shot.At(x, y);
        contrasts.push_back(Contrast(text, Luminance(p[0] / 255.0, p[1] / 255.0, p[2] / 255.0)));
    }
    Measure m{letters.size(), around.size(), 0.0};
    if (!contrasts.empty()) {
        std::nth_element(contrasts.begin(), contrasts.begin() + contrasts.size() / 2,
                         contrasts.end());
        m.median = contrasts[contrasts.size() / 2];
    }
    return m;
}

/// The HUD texts shown at full strength in the dump, by path: the match's own, not the dialogs
/// over it.
std::map<std::string, json> ShownHudTexts(const json& dump) {
    std::map<std::string, json> texts;
    for (const json& w : dump["widgets"]) {
        const std::string path = w["path"];
        // A text fading in or out is blended with what is behind it, so it is not drawn in its
        // own colour; it is read once it stands at full strength.
        if (path.rfind("/HUD/", 0) != 0 || !w["active"].get<bool>() || !w.contains("text") ||
            w["text"].get<std::string>().empty() || w["color"][3].get<double>() <= 0.0 ||
            w["opacity"].get<double>() < 1.0)
            continue;
        texts[path] = w;
    }
    return texts;
}

class HudContrastTest : public PlayRunTest {
  protected:
    /// A copy of the shipped assets whose HUD file `edit` changed; its folder.
    fs::path AssetsWith(const std::function<void(json&)>& edit) {
        const fs::path assets = dir_ / "assets";
        fs::copy(WF_ASSETS_DIR, assets, fs::copy_options::recursive);
        const fs::path file = assets / "scenes/GamePlay.hud.json";
        json hud = json::parse(ReadText(file));
        edit(hud);
        std::ofstream(file) << hud.dump(1);
        return assets;
    }
    /// A screenshot and the interface dump of the same frame, `at` game seconds into a match.
    std::pair<Picture, json> Shoot(const std::string& mode, double at,
                                   const std::string& assets = WF_ASSETS_DIR) {
        const fs::path png = dir_ / (mode + ".png"), ui = dir_ / (mode + ".json");
        const std::string t = std::to_string(at);
        const int code =
            Play("--mode " + mode + " --cars 8 --time 100 --seed 2 --assets " + assets +
                 " --save " + (dir_ / "save.db").string() + " --screenshot-at " + t + " " +
                 png.string() + " --quit-at " + t + " --dump-ui " + ui.string());
        if (NoDisplay(code)) return {};
        EXPECT_EQ(code, 0) << log_;
        return {DecodePng(png), json::parse(ReadText(ui))};
    }
};

TEST_F(HudContrastTest, EveryHudTextStandsOutFromWhatIsAroundItsLetters) {
    struct Case {
        const char* mode;
        double at;
        std::vector<std::string> expected;  ///< at least these must be among the measured
    };
    const std::vector<Case> cases = {
        {"DeathMatch",
         1.5,
         {"/HUD/MatchStatus/MyScore", "/HUD/MatchStatus/MyLabel", "/HUD/MatchStatus/EnemyLabel",
          "/HUD/ModeTitle", "/HUD/Clock", "/HUD/Speed", "/HUD/StartCountdown"}},
        {"CaptureTheFlag", 3.3, {"/HUD/DirectionArrow/Arrow", "/HUD/StartCountdown"}},
        {"FreeForAll", 20.0, {"/HUD/FFAStatus/SoloScore", "/HUD/FFAStatus/SoloLabel"}},
    };
    for (const Case& c : cases) {
        const auto [shot, dump] = Shoot(c.mode, c.at);
        if (dump.is_null()) GTEST_SKIP() << "no display can be opened here:\n" << log_;
        ASSERT_EQ(shot.width, 1280) << c.mode;
        const std::map<std::string, json> texts = ShownHudTexts(dump);
        for (const std::string& path : c.expected)
            EXPECT_TRUE(texts.contains(path)) << c.mode << ": " << path << " is not shown";
        for (const auto& [path, widget] : texts) {
            const Measure m = MeasureText(shot, widget);
            const std::string what = std::string(c.mode) + " at " + std::to_string(c.at) +
                                     " s: " + path + " \"" + widget["text"].get<std::string>() +
                                     "\"";
            ASSERT_GE(m.letters, 20u) << what << ": its letters are not in the picture";
            EXPECT_GE(m.median, 4.5)
                << what << " (" << m.letters << " letter pixels, " << m.around << " around them)";
        }
    }
}

TEST_F(HudContrastTest, WithoutTheOutlinesTheSameMeasureFailsOnTheSky) {
    // The measure must see the fault it guards against: the shipped HUD with its outlines taken
    // out puts white text on the light sky.
    std::function<void(json&)> strip = [&](json& node) {
        if (node.is_object()) {
            if (node.value("type", "") == "TextWidget") node.erase("outline");
            for (auto& [key, value] : node.items()) strip(value);
        } else if (node.is_array()) {
            for (json& value : node) strip(value);
        }
    };
    const fs::path assets = AssetsWith(strip);
    const auto [shot, dump] = Shoot("DeathMatch", 1.5, assets.string());
    if (dump.is_null()) GTEST_SKIP() << "no display can be opened here:\n" << log_;
    const std::map<std::string, json> texts = ShownHudTexts(dump);
    ASSERT_TRUE(texts.contains("/HUD/MatchStatus/MyLabel"));
    EXPECT_LT(MeasureText(shot, texts.at("/HUD/MatchStatus/MyLabel")).median, 4.5);
    EXPECT_LT(MeasureText(shot, texts.at("/HUD/Clock")).median, 4.5);
}

/// The HUD object at `path` below the HUD's root, in a scene file's tree.
json& Node(json& hud, const std::string& path) {
    json* node = &hud["objects"][0];
    std::stringstream parts(path);
    std::string name;
    while (std::getline(parts, name, '/')) {
        json* next = nullptr;
        for (json& child : (*node)["children"])
            if (child["name"] == name) next = &child;
        if (!next) throw std::runtime_error("no HUD object " + path);
        node = next;
    }
    return *node;
}

json& ComponentOf(json& node, const std::string& type) {
    for (json& c : node["components"])
        if (c["type"] == type) return c;
    throw std::runtime_error(node["name"].get<std::string>() + " carries no " + type);
}

TEST_F(HudContrastTest, TheFeedTheCountsTheMarkersAndTheLevelReadToo) {
    // The texts that come and go are pinned on screen with sample words in their shipped places,
    // sizes and colours (their components taken out so nothing moves them), over a real match.
    const fs::path assets = AssetsWith([](json& hud) {
        json& feed = Node(hud, "KillFeed");
        const json colours = {ComponentOf(feed, "KillFeed")["killColor"],
                              ComponentOf(feed, "KillFeed")["lossColor"],
                              ComponentOf(feed, "KillFeed")["otherColor"]};
        const char* const lines[] = {"You destroyed Hammerhead", "You were destroyed",
                                     "Scorpion was destroyed"};
        for (int i = 0; i < 3; ++i) {
            json& line = Node(hud, "KillFeed/Line" + std::to_string(i));
            line["active"] = true;
            ComponentOf(line, "TextWidget")["text"] = lines[i];
            ComponentOf(line, "TextWidget")["color"] = colours[i];
        }
        json& respawn = Node(hud, "Respawn/Label");
        respawn["active"] = true;
        ComponentOf(respawn, "TextWidget")["text"] = "Back in 3";
        const json& band = ComponentOf(Node(hud, "RivalMarkers"), "RivalMarkers");
        for (int i = 0; i < 4; ++i) {
            json& marker = Node(hud, "RivalMarkers/Marker" + std::to_string(i));
            const bool right = i % 2 == 1;
            const double y =
                i < 2 ? band["bandTop"].get<double>() : band["bandBottom"].get<double>();
            marker["active"] = true;
            ComponentOf(marker, "UiRect")["anchorMin"] = {right ? 1 : 0, y};
            ComponentOf(marker, "UiRect")["anchorMax"] = {right ? 1 : 0, y};
            ComponentOf(marker, "UiRect")["anchoredPosition"] = {
                right ? -band["inset"].get<double>() : band["inset"].get<double>(), 0};
            ComponentOf(marker, "TextWidget")["text"] = right ? "88 m >" : "< 88 m";
        }
        for (const char* path : {"KillFeed", "Respawn", "RivalMarkers", "MatchHud"}) {
            json& components = Node(hud, path)["components"];
            components.erase(std::remove_if(components.begin(), components.end(),
                                            [](const json& c) {
                                                const std::string t = c["type"];
                                                return t != "UiRect" && t != "TextWidget";
                                            }),
                             components.end());
        }
    });
    const auto [shot, dump] = Shoot("DeathMatch", 1.5, assets.string());
    if (dump.is_null()) GTEST_SKIP() << "no display can be opened here:\n" << log_;
    const std::map<std::string, json> texts = ShownHudTexts(dump);
    for (const char* path :
         {"/HUD/KillFeed/Line0", "/HUD/KillFeed/Line1", "/HUD/KillFeed/Line2", "/HUD/Respawn/Label",
          "/HUD/RivalMarkers/Marker0", "/HUD/RivalMarkers/Marker3", "/HUD/Level"}) {
        ASSERT_TRUE(texts.contains(path)) << path << " is not shown";
        const Measure m = MeasureText(shot, texts.at(path));
        ASSERT_GE(m.letters, 20u) << path << ": its letters are not in the picture";
        EXPECT_GE(m.median, 4.5) << path << " (" << m.letters << " letter pixels)";
    }
}

}  // namespace
}  // namespace wf::test
