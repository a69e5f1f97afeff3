#include "platform/store/SavedStore.h"

namespace wf {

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

}  // namespace wf
