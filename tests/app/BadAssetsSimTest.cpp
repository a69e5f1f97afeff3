/*
 * Runs the real game binary on copies of the shipped assets, each copy broken in one way, and
 * expects exit code 1 with a message that leads to the fault. Each case is a row of the table at
 * the end: a name, a function that does the damage and the texts the output must hold. The fixture
 * makes the copy, the test body damages it and starts the sim as a separate process, so even a
 * crash there is only a result to compare.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Throws on text that is not valid JSON, a missing file included, so a case that leaves a file
// unparsable must do that as its last edit.
json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

// The temporary stream closes at the end of the statement, so the text is written out before the
// sim starts.
void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

/// Every object of a scene file, depth first.
void ForEachObject(json& objects, const std::function<void(json&)>& visit) {
    for (json& o : objects) {
        // The visit comes before the descent, so children that a visitor adds or changes are
        // walked too.
        visit(o);
        if (o.contains("children")) ForEachObject(o["children"], visit);
    }
}

/// Edits one shipped file (relative to the assets folder) as JSON.
void EditJson(const fs::path& assets, const std::string& file,
              const std::function<void(json&)>& edit) {
    json j = ReadJson(assets / file);
    edit(j);
    WriteText(assets / file, j.dump(1));
}

/// Replaces a literal in one file's text, which must hold it.
void ReplaceText(const fs::path& assets, const std::string& file, const std::string& from,
                 const std::string& to) {
    std::ifstream in(assets / file);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    const auto at = s.find(from);
    // A fatal assertion leaves only this helper: the file stays as it was, the test is marked
    // failed, and the caller carries on.
    ASSERT_NE(at, std::string::npos) << file << " holds no " << from;
    // Replaces the first match and no other.
    s.replace(at, from.size(), to);
    WriteText(assets / file, s);
}

// The name becomes part of both the test's name and its folder, so it must be unique and hold only
// letters, digits or underscores. The texts in mustMention may appear anywhere in the output, in
// any order.
struct BrokenAssets {
    const char* name;
    std::function<void(const fs::path&)> breakIt;
    std::vector<std::string> mustMention;
};

class BadAssetsSimTest : public ::testing::TestWithParam<BrokenAssets> {
  protected:
    void SetUp() override {
        // Process id and case name keep cases that run at the same time out of each other's
        // folders.
        dir_ = fs::temp_directory_path() /
               ("wf_badassets_" + std::to_string(::getpid()) + "_" + GetParam().name);
        // Process ids come round again, so an earlier run that was cut short may have left this
        // folder behind.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(WF_ASSETS_DIR, dir_ / "assets", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir_); }

    /// Runs a short headless match on the broken copy; returns the exit code and everything
    /// written.
    std::pair<int, std::string> Sim() const {
        // The error stream is folded into the pipe, so a message is found whichever stream it was
        // written to. The save file lies in the scratch folder and goes with it.
        const std::string command = std::string(WF_BINARY) + " sim --time 1 --assets " +
                                    (dir_ / "assets").string() + " --save " +
                                    (dir_ / "save.db").string() + " 2>&1";
        std::string out;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return {-1, out};
        // A line longer than 4095 characters arrives in several pieces, which simply join up again
        // in `out`.
        std::array<char, 4096> buffer{};
        while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
        // Waits for the command to end and gives a wait status, not an exit code: exit 1 typically
        // arrives as 256 and has to be unpacked.
        const int status = pclose(pipe);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
    }
    fs::path dir_;
};

// A crash shows as -1 here (killed by a signal), a load that went ahead as 0.
TEST_P(BadAssetsSimTest, EndsWithExitOneAndAMessageNamingFileObjectAndField) {
    const BrokenAssets& c = GetParam();
    c.breakIt(dir_ / "assets");
    const auto [code, out] = Sim();
    // Only the start of the output is shown, as the deep nesting case could make it very long.
    EXPECT_EQ(code, 1) << out.substr(0, 2000);
    for (const auto& needle : c.mustMention) {
        EXPECT_NE(out.find(needle), std::string::npos)
            << out.substr(0, 2000) << "\nlacks " << needle;
    }
}

const char* const kScene = "scenes/GamePlay.json";
const std::array<const char*, 5> kCars = {"Brute", "IronHog", "Mammoth", "Ravager", "Scorpion"};

std::string PlayerFile(const std::string& car) {
    return "templates/" + car + "Player.json";
}

/// Edits each component on the root of every player car template.
void EditPlayerCars(const fs::path& assets, const std::function<void(json&)>& edit) {
    // All the cars are edited, so a case need not know which template is reported first: it looks
    // for "Player.json" without a car's name.
    for (const char* car : kCars) {
        EditJson(assets, PlayerFile(car), [&](json& j) {
            for (json& c : j["components"]) edit(c);
        });
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, BadAssetsSimTest,
    ::testing::Values(
        BrokenAssets{"ActiveAsText",
                     [](const fs::path& a) {
                         EditJson(a, kScene, [](json& j) { j["objects"][0]["active"] = "yes"; });
                     },
                     {"GamePlay.json: object /", "field active: expected true or false"}},
        BrokenAssets{"MassBeyondADouble",
                     [](const fs::path& a) {
                         // No JSON writer produces 1e400: a marker goes in and is replaced.
                         EditPlayerCars(a, [](json& c) {
                             // The marker is a string, so it is written with quotes; the
                             // replacement below takes the quotes away too and leaves a bare
                             // number.
                             if (c["type"] == "PhysicalBody") c["mass"] = "MASS";
                         });
                         // Must follow the edits: once a file holds 1e400 it can no longer be read
                         // back as JSON. Each car needs a PhysicalBody on its root, or the marker
                         // is not found.
                         for (const char* car : kCars) {
                             ReplaceText(a, PlayerFile(car), "\"MASS\"", "1e400");
                         }
                     },
                     {"Player.json: not valid JSON", "1e400", "GamePlay.json: object /"}},
        BrokenAssets{"FolderInPlaceOfTheInterfaceFile",
                     [](const fs::path& a) {
                         // The file has to go first, because a folder cannot be created where a
                         // regular file stands.
                         fs::remove(a / "scenes/GamePlay.hud.json");
                         fs::create_directories(a / "scenes/GamePlay.hud.json");
                     },
                     {"scenes/GamePlay.hud.json: is not a file"}},
        BrokenAssets{"ObjectsFifteenThousandDeep",
                     [](const fs::path& a) {
                         // Spliced in as text, since writing out a JSON value this deep would
                         // recurse at each level.
                         std::string deep;
                         for (int i = 0; i < 15000; ++i) deep += R"({"name": "N", "children": [)";
                         deep += R"({"name": "N"})";
                         // Closes one children list and one object for each opened above, so the
                         // text stays valid JSON and depth is its only fault.
                         for (int i = 0; i < 15000; ++i) deep += "]}";
                         // The chain becomes the first entry of the list. The comma after it
                         // relies on the shipped list not being empty.
                         ReplaceText(a, "scenes/GamePlay.environment.json", "\"objects\": [",
                                     "\"objects\": [" + deep + ",");
                     },
                     {"GamePlay.environment.json: object /N/N/N",
                      "field children: objects nest more than 64 levels deep"}},
        BrokenAssets{"StartingHealthThatWraps",
                     [](const fs::path& a) {
                         EditPlayerCars(a, [](json& c) {
                             // 4294967381 is 2^32 + 85: cut to 32 bits it would pass as a
                             // plausible health of 85.
                             if (c["type"] == "HealthPlayer") c["StartingHealth"] = 4294967381LL;
                         });
                     },
                     {"Player.json: object /", "field HealthPlayer.StartingHealth",
                      "whole number from -2147483648 to 2147483647"}},
        BrokenAssets{
            "LayerThatWraps",
            [](const fs::path& a) {
                // 4294967297 is 2^32 + 1, which cut to 32 bits would be the valid layer 1.
                EditJson(a, kScene, [](json& j) { j["objects"][0]["layer"] = 4294967297LL; });
            },
            {"GamePlay.json: object /", "field layer: expected a whole number from 0 to 31"}},
        BrokenAssets{"ManyCopiesOfAMatchManager",
                     [](const fs::path& a) {
                         EditJson(a, kScene, [](json& j) {
                             ForEachObject(j["objects"], [](json& o) {
                                 if (!o.contains("components")) return;
                                 json& components = o["components"];
                                 // The count is taken before copies are appended; read afresh on
                                 // each pass it would reach the copies, copy those as well and
                                 // never end.
                                 for (std::size_t i = 0, n = components.size(); i < n; ++i) {
                                     if (components[i]["type"] != "DMManager") continue;
                                     for (int copy = 0; copy < 1000; ++copy)
                                         components.push_back(components[i]);
                                 }
                             });
                         });
                     },
                     {"GamePlay.json: object /", "field DMManager: a second DMManager"}},
        BrokenAssets{"FloorTenMillionKilometresAcross",
                     [](const fs::path& a) {
                         EditJson(a, "scenes/GamePlay.arena.json", [](json& j) {
                             ForEachObject(j["objects"], [](json& o) {
                                 if (!o.contains("components")) return;
                                 for (json& c : o["components"]) {
                                     // A collider without the field counts as 0 and is left alone.
                                     // The new size is 1e10 m along x and z, which is ten million
                                     // kilometres.
                                     if (c["type"] == "BoxCollider" &&
                                         c.value("navigation", 0) == 1)
                                         c["size"] = {1e10, 1.0, 1e10};
                                 }
                             });
                         });
                     },
                     {"GamePlay.arena.json: object /", "field BoxCollider", "beyond 100000 m"}}),
    [](const ::testing::TestParamInfo<BrokenAssets>& c) { return std::string(c.param.name); });

}  // namespace
