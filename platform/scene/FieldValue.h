#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace wf {

/// One value of a scene or template file as a field reads it. Every accessor checks the kind and
/// the range of the value and throws FieldError saying what was expected, so that no field ever
/// holds a wrapped, truncated or non-finite number. The loader supplies the implementation.
class FieldValue {
  public:
    virtual ~FieldValue() = default;

    virtual bool IsNull() const = 0;
    virtual bool IsText() const = 0;
    /// A whole number from `lo` to `hi` inclusive; fractions and numbers outside are errors.
    virtual long long Whole(long long lo, long long hi) const = 0;
    /// A finite number that a float can hold.
    virtual float Number() const = 0;
    virtual bool Flag() const = 0;
    virtual std::string Text() const = 0;
    /// The entry count of a list; anything else is an error that says `expected`.
    virtual std::size_t ListSize(const char* expected) const = 0;
    /// Calls `each` with every entry of a list in order; an error in an entry names its index.
    virtual void ForEach(const std::function<void(std::size_t, const FieldValue&)>& each) const = 0;
    /// Calls `each` with the member named `name` of a record ({"name": value, ...}) when it has
    /// one; anything but a record is an error that says `expected`, and an error in the member
    /// names it.
    virtual void WithMember(const char* name, const char* expected,
                            const std::function<void(const FieldValue&)>& each) const = 0;
};

}  // namespace wf
