/*
 * Counts the vehicles on offer by reading scene files as plain JSON, without building an engine.
 * Length looks up "GamePlay" in the scene list, searches that file's own objects for a CarSpawner,
 * then its includes in listed order, and stops at the first one found.
 */
#include "app/Showroom.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/scenes/SceneList.h"

namespace wf {

namespace {

using nlohmann::json;

std::optional<json> ReadJson(const std::string& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = path + ": cannot be opened";
        return std::nullopt;
    }
    // The last argument turns parse exceptions off: bad text gives a discarded value, which is
    // tested next.
    json document = json::parse(in, nullptr, false);
    if (document.is_discarded()) {
        *error = path + ": not valid JSON";
        return std::nullopt;
    }
    return document;
}

/// The length of the first car spawner's vehicle list among `objects` and their children.
std::optional<int> SpawnerListIn(const json& objects) {
    if (!objects.is_array()) return std::nullopt;
    for (const json& object : objects) {
        if (!object.is_object()) continue;
        for (const json& component : object.value("components", json::array())) {
            if (component.is_object() && component.value("type", "") == "CarSpawner") {
                const json list = component.value("spawnableVehicles", json::array());
                // Three entries give 3. A spawner whose list is missing or is not an array gives
                // 0, which still counts as found and ends the search; nullopt means no spawner at
                // all.
                return list.is_array() ? static_cast<int>(list.size()) : 0;
            }
        }
        if (auto found = SpawnerListIn(object.value("children", json::array()))) return found;
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> Showroom::Length(const std::string& assetsDir, std::string* error) {
    SceneList scenes;
    if (!scenes.Read(assetsDir, error)) return std::nullopt;
    const std::optional<int> index = scenes.IndexOf("GamePlay");
    if (!index) {
        *error = assetsDir + "/scenes.json lists no \"GamePlay\" scene";
        return std::nullopt;
    }
    const std::string path = assetsDir + "/" + scenes.At(*index)->file;
    const std::optional<json> document = ReadJson(path, error);
    if (!document || !document->is_object()) {
        // When the document is empty, ReadJson has already set the message, which must not be
        // replaced here.
        if (document) *error = path + ": not a scene";
        return std::nullopt;
    }
    if (auto found = SpawnerListIn(document->value("objects", json::array()))) return found;
    for (const json& file : document->value("include", json::array())) {
        if (!file.is_string()) continue;
        const std::optional<json> part = ReadJson(assetsDir + "/" + file.get<std::string>(), error);
        // An include that cannot be read or parsed ends the search with ReadJson's message, while
        // one that parses to something other than an object is passed over.
        if (!part) return std::nullopt;
        if (!part->is_object()) continue;
        if (auto found = SpawnerListIn(part->value("objects", json::array()))) return found;
    }
    *error = path + ": the scene has no CarSpawner";
    return std::nullopt;
}

}  // namespace wf
