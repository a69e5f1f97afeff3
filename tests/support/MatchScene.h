#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace wf::test {

/// A match scene built in code: spawn points in two rows ("/Points/E0".., "/Points/M0"..) with
/// the player's spawn "/Points/P" behind its own row, the car spawner, the three hidden mode
/// roots ("/DM", "/CTF", "/FFA") with their managers and empty "Mine" and "Enemy" teams, and
/// the match status texts. What else a test needs it asks for.
struct MatchScene {
    std::vector<std::string> cars{"@Car0", "@Car1"};  ///< templates the managers draw from
    std::vector<std::string> spawnable;  ///< the player's choice of templates; `cars` if empty
    int enemyPoints = 4;
    int myPoints = 4;
    float rowDistance =
        40.0f;  ///< metres from the middle to each row; the player's is 10 m further
    /// A hidden "End" under each root for its manager's end dialog, and the mode title "/Title".
    bool endDialogs = false;
    /// The capture point "/Flag" with its direction arrow, and the sound source "/Audio" that the
    /// managers play their pick-up clip through.
    bool capturePoint = false;

    nlohmann::json Document() const {
        using nlohmann::json;
        json objects = json::array({Points()});
        if (capturePoint) {
            objects.push_back({{"name", "Audio"}, {"components", {{{"type", "SoundSource"}}}}});
            objects.push_back({{"name", "Flag"},
                               {"position", {0.0, 1.0, 0.0}},
                               {"components", {{{"type", "CHECKPOINT"}}}}});
            objects.push_back({{"name", "ArrowImage"}, {"active", false}});
            objects.push_back({{"name", "Arrow"},
                               {"active", false},
                               {"components",
                                {{{"type", "PlayerDirectionArrow"},
                                  {"arrow", "/ArrowImage"},
                                  {"target", "/Flag"}}}}});
        }
        objects.push_back({{"name", "Spawner"},
                           {"components",
                            {{{"type", "CarSpawner"},
                              {"spawnableVehicles", spawnable.empty() ? cars : spawnable},
                              {"spawnPosition", "/Points/P"},
                              {"deathMatch", "/DM"},
                              {"captureTheFlag", "/CTF"},
                              {"freeForAll", "/FFA"}}}}});
        objects.push_back(Root("DM", "DMManager"));
        objects.push_back(Root("CTF", "CTFManager"));
        objects.push_back(Root("FFA", "FFAManager"));
        objects.push_back(
            {{"name", "Status"}, {"active", false}, {"children", {Text("My"), Text("Their")}}});
        if (endDialogs) {
            objects.push_back(
                {{"name", "Title"}, {"active", false}, {"components", {{{"type", "TextWidget"}}}}});
        }
        return {{"objects", objects}};
    }

  private:
    static std::string Point(const char* row, int i) {
        return std::string("/Points/") + row + std::to_string(i);
    }
    static std::vector<std::string> Row(const char* row, int count) {
        std::vector<std::string> paths;
        for (int i = 0; i < count; ++i) paths.push_back(Point(row, i));
        return paths;
    }
    static nlohmann::json Text(const char* name) {
        return {{"name", name}, {"components", {{{"type", "TextWidget"}}}}};
    }

    nlohmann::json Points() const {
        nlohmann::json points = nlohmann::json::array();
        const double z = rowDistance;
        for (int i = 0; i < enemyPoints; ++i)
            points.push_back({{"name", "E" + std::to_string(i)}, {"position", {10.0 * i, 0.0, z}}});
        for (int i = 0; i < myPoints; ++i)
            points.push_back(
                {{"name", "M" + std::to_string(i)}, {"position", {10.0 * i, 0.0, -z}}});
        points.push_back({{"name", "P"}, {"position", {0.0, 0.0, -z - 10.0}}});
        return {{"name", "Points"}, {"children", points}};
    }

    nlohmann::json Root(const std::string& name, const std::string& type) const {
        nlohmann::json manager = {{"type", type},
                                  {"cars", cars},
                                  {"enemyTeamSpawnPosition", Row("E", enemyPoints)},
                                  {"myTeamSpawnPosition", Row("M", myPoints)},
                                  {"myTeamObj", "/" + name + "/Mine"},
                                  {"enemyTeamObj", "/" + name + "/Enemy"},
                                  {"matchStatus", "/Status"},
                                  {"myTeamScoreText", "/Status/My"},
                                  {"carSpawner", "/Spawner"}};
        if (type != "FFAManager") manager["enemyTeamScoreText"] = "/Status/Their";
        nlohmann::json children = {{{"name", "Mine"}}, {{"name", "Enemy"}}};
        if (endDialogs) {
            manager["endDialog"] = "/" + name + "/End";
            manager["matchModeInfoText"] = "/Title";
            children.push_back({{"name", "End"}, {"active", false}});
        }
        if (capturePoint) {
            manager["audioSource"] = "/Audio";
            manager["medicPick"] = "pickup";
            if (type == "CTFManager") {
                manager["flag"] = "/Flag";
                manager["pDA"] = "/Arrow";
            }
        }
        return {
            {"name", name}, {"active", false}, {"components", {manager}}, {"children", children}};
    }
};

}  // namespace wf::test
