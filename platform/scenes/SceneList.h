#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace wf {

/// The scenes the game can load, by name and by build index (their order in the list), with
/// aliases ("Main Menu" reaches "MainMenu").
class SceneList {
  public:
    struct Entry {
        std::string name;
        std::string file;  ///< relative to the assets folder
    };

    /// Reads assets/scenes.json; false with a message on a malformed list.
    bool Read(const std::string& assetsDir, std::string* error);
    void Add(Entry entry) { entries_.push_back(std::move(entry)); }
    void AddAlias(const std::string& alias, const std::string& target) { aliases_[alias] = target; }

    /// Build index of a name or alias, if it is in the list.
    std::optional<int> IndexOf(const std::string& name) const;
    const Entry* At(int buildIndex) const;
    const std::vector<Entry>& Entries() const { return entries_; }

  private:
    std::vector<Entry> entries_;
    std::map<std::string, std::string> aliases_;
};

}  // namespace wf
