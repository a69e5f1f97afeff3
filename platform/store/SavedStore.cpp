#include "platform/store/SavedStore.h"

#include "platform/core/Log.h"
#include "platform/store/MemoryStore.h"

namespace wf {

namespace {
std::unique_ptr<SavedStore>& Installed() {
    static std::unique_ptr<SavedStore> store = [] {
        // Touching the log first makes it outlive this static, so a file store closing at
        // exit can still report unsaved values.
        Log::SetCapture(Log::SetCapture(nullptr));
        return std::make_unique<MemoryStore>();
    }();
    return store;
}
}  // namespace

int SavedStore::GetInt(const std::string& key, int defaultValue) const {
    const SavedValue* value = Find(key);
    const int* number = value ? std::get_if<int>(value) : nullptr;
    return number ? *number : defaultValue;
}

void SavedStore::SetInt(const std::string& key, int value) {
    Store(key, value);
}

std::string SavedStore::GetText(const std::string& key, const std::string& defaultValue) const {
    const SavedValue* value = Find(key);
    const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : defaultValue;
}

void SavedStore::SetText(const std::string& key, const std::string& value) {
    Store(key, value);
}

bool SavedStore::Has(const std::string& key) const {
    return Find(key) != nullptr;
}

SavedStore& SavedStore::Current() {
    return *Installed();
}

void SavedStore::SetCurrent(std::unique_ptr<SavedStore> store) {
    Installed() = store ? std::move(store) : std::make_unique<MemoryStore>();
}

}  // namespace wf
