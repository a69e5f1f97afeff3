/*
 * Keeps the values in an ordered map: a lookup hands back a copy, and storing under a key already
 * present replaces its value.
 */
#include "platform/store/MemoryStore.h"

namespace wf {

MemoryStore::MemoryStore(Entries entries) : entries_(std::move(entries)) {}

std::optional<SavedValue> MemoryStore::Find(const std::string& key) const {
    const auto found = entries_.find(key);
    if (found == entries_.end()) return std::nullopt;
    return found->second;
}

void MemoryStore::Store(const std::string& key, SavedValue value) {
    entries_.insert_or_assign(key, std::move(value));
}

}  // namespace wf
