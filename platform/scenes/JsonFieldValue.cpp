/*
 * Checks a parsed JSON value against the kind and range its caller asks for, and converts it only
 * when it fits. A mismatch throws FieldError through one helper. ForEach and WithMember wrap
 * nested values in the same class and prefix errors from their callbacks, so a message gains its
 * location as it unwinds.
 */
#include "platform/scenes/JsonFieldValue.h"

#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/scene/FieldReader.h"

namespace wf {

namespace {
[[noreturn]] void Expected(const std::string& what) {
    throw FieldError("expected " + what);
}
}  // namespace

bool JsonFieldValue::IsNull() const {
    return value_.is_null();
}

bool JsonFieldValue::IsText() const {
    return value_.is_string();
}

long long JsonFieldValue::Whole(long long lo, long long hi) const {
    const std::string range =
        "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    // Unsigned first: a number above the signed range must not wrap into it.
    if (value_.is_number_unsigned()) {
        const auto v = value_.get<unsigned long long>();
        // A negative hi is ruled out first, since cast to unsigned it would become huge and let
        // every v pass. With range 0 to 31, 40 stops here; once v <= hi, the cast below cannot
        // overflow.
        if (hi < 0 || v > static_cast<unsigned long long>(hi)) Expected(range);
        const auto whole = static_cast<long long>(v);
        if (whole < lo) Expected(range);
        return whole;
    }
    // Fractional numbers are refused even when whole in value: 3.0 is stored as floating point and
    // fails here.
    if (!value_.is_number_integer()) Expected(range);
    const auto v = value_.get<long long>();
    if (v < lo || v > hi) Expected(range);
    return v;
}

float JsonFieldValue::Number() const {
    if (!value_.is_number()) Expected("a number");
    const auto v = value_.get<double>();
    // Tested as a double, before narrowing: 1e39 is finite here but exceeds FLT_MAX, about 3.4e38.
    if (!std::isfinite(v) || std::abs(v) > FLT_MAX) Expected("a finite number of float size");
    return static_cast<float>(v);
}

bool JsonFieldValue::Flag() const {
    if (!value_.is_boolean()) Expected("true or false");
    return value_.get<bool>();
}

std::string JsonFieldValue::Text() const {
    if (!value_.is_string()) Expected("a text");
    return value_.get<std::string>();
}

std::size_t JsonFieldValue::ListSize(const char* expected) const {
    if (!value_.is_array()) Expected(expected);
    return value_.size();
}

void JsonFieldValue::ForEach(
    const std::function<void(std::size_t, const FieldValue&)>& each) const {
    if (!value_.is_array()) Expected("a list");
    for (std::size_t i = 0; i < value_.size(); ++i) {
        try {
            each(i, JsonFieldValue(value_[i]));
        } catch (const FieldError& e) {
            // Nested calls stack their prefixes, giving for example "entry 2: x: expected a
            // number".
            throw FieldError("entry " + std::to_string(i) + ": " + e.what());
        }
    }
}

void JsonFieldValue::WithMember(const char* name, const char* expected,
                                const std::function<void(const FieldValue&)>& each) const {
    if (!value_.is_object()) Expected(expected);
    const auto member = value_.find(name);
    // An absent member skips the callback, leaving the caller's value untouched; a member present
    // as null still reaches it.
    if (member == value_.end()) return;
    try {
        each(JsonFieldValue(*member));
    } catch (const FieldError& e) {
        throw FieldError(std::string(name) + ": " + e.what());
    }
}

}  // namespace wf
