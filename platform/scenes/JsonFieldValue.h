/*
 * Adapts one JSON value to the FieldValue interface, so code that reads fields through that
 * interface needs no knowledge of the JSON library.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/FieldValue.h"

namespace wf {

/// A field value held in a parsed scene or template file.
class JsonFieldValue : public FieldValue {
  public:
    explicit JsonFieldValue(const nlohmann::json& value) : value_(value) {}

    bool IsNull() const override;
    bool IsText() const override;
    long long Whole(long long lo, long long hi) const override;
    float Number() const override;
    bool Flag() const override;
    std::string Text() const override;
    std::size_t ListSize(const char* expected) const override;
    void ForEach(const std::function<void(std::size_t, const FieldValue&)>& each) const override;
    void WithMember(const char* name, const char* expected,
                    const std::function<void(const FieldValue&)>& each) const override;

  private:
    // Refers to the value without copying it, so the JSON document must outlive this object and
    // stay unmodified while it is in use.
    const nlohmann::json& value_;
};

}  // namespace wf
