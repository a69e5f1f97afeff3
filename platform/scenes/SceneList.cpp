/*
 * Keeps the ordered scene list behind name and build-index lookups. A build index is just a
 * position in entries_, so reordering scenes.json renumbers the scenes.
 */
#include "platform/scenes/SceneList.h"

#include <nlohmann/json.hpp>

#include "platform/scenes/JsonFile.h"
#include "platform/scenes/SceneLoader.h"

namespace wf {

bool SceneList::Read(const std::string& assetsDir, std::string* error) {
    const std::string path = assetsDir + "/scenes.json";
    try {
        const nlohmann::json j = JsonFile::Read(path);
        // Parsing comes before these clears, so a file that is missing or is not valid JSON leaves
        // the earlier list in place.
        entries_.clear();
        aliases_.clear();
        for (const auto& s : j.at("scenes")) {
            entries_.push_back({s.at("name").get<std::string>(), s.at("file").get<std::string>()});
        }
        if (j.contains("aliases")) {
            for (const auto& [alias, target] : j.at("aliases").items())
                aliases_[alias] = target.get<std::string>();
        }
    } catch (const SceneLoadError& e) {
        if (error) *error = e.what();
        return false;
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = path + ": " + e.what();
        return false;
    }
    return true;
}

std::optional<int> SceneList::IndexOf(const std::string& name) const {
    auto alias = aliases_.find(name);
    // An alias wins over a scene of the same name and is followed once: an alias whose target is
    // another alias finds nothing unless a scene bears that name too.
    const std::string& wanted = alias == aliases_.end() ? name : alias->second;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].name == wanted) return static_cast<int>(i);
    }
    return std::nullopt;
}

const SceneList::Entry* SceneList::At(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(entries_.size())) return nullptr;
    return &entries_[static_cast<std::size_t>(buildIndex)];
}

}  // namespace wf
