#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/scene/ComponentInfo.h"

namespace wf {

/// Component classes by the names scene files use. Registered explicitly at start-up (a list
/// in code, not static initialisers, so nothing is lost to the linker).
class ComponentRegistry {
  public:
    template <typename T>
    static void Register() {
        const ComponentInfo& info = ComponentInfo::Of<T>();
        Table()[info.name] = &info;
    }
    static const ComponentInfo* Find(std::string_view name);

  private:
    static std::map<std::string, const ComponentInfo*, std::less<>>& Table();
};

}  // namespace wf
