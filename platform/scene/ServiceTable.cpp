#include "platform/scene/ServiceTable.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace wf {

namespace {
std::string Readable(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string readable = status == 0 && name ? name : type.name();
    std::free(name);  // NOLINT: the demangler hands back malloc'd memory
    return readable;
}
}  // namespace

ServiceTable::~ServiceTable() {
    // Services registered later may use earlier ones while they close (a store flushing to the
    // log, a listener holding a reference): they go first.
    while (!entries_.empty()) entries_.pop_back();
}

void* ServiceTable::Lookup(const void* key) const {
    for (const Entry& entry : entries_) {
        if (entry.key == key) return entry.service;
    }
    return nullptr;
}

void ServiceTable::Put(const void* key, void* service, std::shared_ptr<void> owned) {
    for (Entry& entry : entries_) {
        if (entry.key != key) continue;
        // The old service is freed only once the new one is in place.
        std::shared_ptr<void> old = std::exchange(entry.owned, std::move(owned));
        entry.service = service;
        return;
    }
    entries_.push_back({key, service, std::move(owned)});
}

void ServiceTable::Missing(const std::type_info& type) {
    throw MissingService("no " + Readable(type) +
                         " service is registered with the engine; the code that builds the engine "
                         "must register it before a scene uses it");
}

}  // namespace wf
