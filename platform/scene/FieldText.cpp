/*
 * Turns plain values into JSON text, leaving number formatting and string escaping to
 * nlohmann::json.
 */
#include "platform/scene/FieldText.h"

#include <nlohmann/json.hpp>

namespace wf {

std::string FieldText::Whole(long long v) {
    return std::to_string(v);
}

std::string FieldText::Number(double v) {
    // JSON has no infinity or NaN, so the library writes either as null.
    return nlohmann::json(v).dump();
}

std::string FieldText::Flag(bool v) {
    return v ? "true" : "false";
}

std::string FieldText::Quoted(const std::string& v) {
    // Invalid UTF-8 becomes U+FFFD here; the library's default handler would throw.
    return nlohmann::json(v).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string FieldText::List(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ',';
        out += items[i];
    }
    return out + "]";
}

}  // namespace wf
