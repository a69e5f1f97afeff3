/*
 * Looks up a class's fields by linear scan, first match winning, and its operations by map search;
 * an unknown name gives null.
 */
#include "platform/scene/ComponentInfo.h"

namespace wf {

const FieldInfo* ComponentInfo::FindField(std::string_view fieldName) const {
    for (const auto& f : fields) {
        if (f.name == fieldName) return &f;
    }
    return nullptr;
}

const Operation* ComponentInfo::FindOperation(std::string_view operationName) const {
    auto it = operations.find(operationName);
    return it == operations.end() ? nullptr : &it->second;
}

}  // namespace wf
