#pragma once

#include <string>
#include <vector>

namespace wf {

/// Field values written out as JSON text, for dumps and checks of what a scene left unset.
class FieldText {
  public:
    static std::string Null() { return "null"; }
    static std::string Whole(long long v);
    static std::string Number(double v);
    static std::string Flag(bool v);
    /// The text quoted and escaped.
    static std::string Quoted(const std::string& v);
    /// A list of values that are already JSON text.
    static std::string List(const std::vector<std::string>& items);
};

}  // namespace wf
