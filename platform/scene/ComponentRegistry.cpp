/*
 * Keeps the name-to-description table in a function-local static, built on first use, and answers
 * null for a name that is not registered.
 */
#include "platform/scene/ComponentRegistry.h"

namespace wf {

std::map<std::string, const ComponentInfo*, std::less<>>& ComponentRegistry::Table() {
    static std::map<std::string, const ComponentInfo*, std::less<>> table;
    return table;
}

const ComponentInfo* ComponentRegistry::Find(std::string_view name) {
    auto& table = Table();
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second;
}

}  // namespace wf
