/*
 * Selects at compile time, by a field's type, how its value is read from a file, re-aimed after a
 * clone and written as JSON text. ComponentInfoBuilder::Field wraps the three functions in
 * closures, one set per field. Reading goes through FieldValue's checked accessors and ends in a
 * FieldError on a bad value; writing builds on FieldText. Lists pass each entry to the traits of
 * their element type, so lists of references or of lists take the same route. The primary template
 * has no definition, so a field of an unsupported type fails to compile.
 */
#pragma once

#include <climits>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/FieldText.h"
#include "platform/scene/FieldValue.h"
#include "platform/scene/Ref.h"

namespace wf {

class SceneObject;
class Component;

/// How one kind of field is read from a file, re-aimed after a clone and written out as JSON
/// text. Plain values need no re-aiming; references re-aim into the clone.
template <typename T, typename Enable = void>
struct FieldTraits;

namespace detail {
inline void Expect(bool ok, const char* what) {
    if (!ok) throw FieldError(std::string("expected ") + what);
}

/// Reads exactly `count` numbers (or, with `optional` more, up to count + optional) into `out`.
inline std::size_t ReadNumbers(const FieldValue& value, float* out, std::size_t count,
                               std::size_t optional, const char* shape) {
    const std::size_t n = value.ListSize(shape);
    // The count must be checked before ForEach, which writes out[i] with no bound of its own. With
    // count 3 and optional 1, a list of 3 or 4 entries passes and one of 5 throws before anything
    // is written.
    Expect(n >= count && n <= count + optional, shape);
    value.ForEach([out](std::size_t i, const FieldValue& entry) { out[i] = entry.Number(); });
    return n;
}
}  // namespace detail

template <>
struct FieldTraits<int> {
    static void Read(const FieldValue& value, int& v, FieldReader&) {
        // The limits passed to Whole make the narrowing cast lossless.
        v = static_cast<int>(value.Whole(INT_MIN, INT_MAX));
    }
    static void Remap(int&, const RefRemap&) {}
    static std::string Write(const int& v) { return FieldText::Whole(v); }
};

template <>
struct FieldTraits<float> {
    static void Read(const FieldValue& value, float& v, FieldReader&) { v = value.Number(); }
    static void Remap(float&, const RefRemap&) {}
    // The float widens to double first, so 0.1f is written as 0.10000000149011612 rather than 0.1.
    static std::string Write(const float& v) { return FieldText::Number(v); }
};

template <>
struct FieldTraits<bool> {
    static void Read(const FieldValue& value, bool& v, FieldReader&) { v = value.Flag(); }
    static void Remap(bool&, const RefRemap&) {}
    static std::string Write(const bool& v) { return FieldText::Flag(v); }
};

template <>
struct FieldTraits<std::string> {
    static void Read(const FieldValue& value, std::string& v, FieldReader&) { v = value.Text(); }
    static void Remap(std::string&, const RefRemap&) {}
    static std::string Write(const std::string& v) { return FieldText::Quoted(v); }
};

// For an enum, enable_if_t yields void, which matches the default Enable argument and selects this
// version. Enums are read and written as numbers, so renumbering the enumerators changes what
// existing files mean.
template <typename E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const FieldValue& value, E& v, FieldReader&) {
        v = static_cast<E>(value.Whole(INT_MIN, INT_MAX));
    }
    static void Remap(E&, const RefRemap&) {}
    static std::string Write(const E& v) { return FieldText::Whole(static_cast<int>(v)); }
};

template <>
struct FieldTraits<Vec3> {
    static void Read(const FieldValue& value, Vec3& v, FieldReader&) {
        // Entries land in a local array first, so a bad one throws before v is touched and the old
        // value stays whole.
        float c[3] = {0, 0, 0};
        detail::ReadNumbers(value, c, 3, 0, "[x, y, z]");
        v = {c[0], c[1], c[2]};
    }
    static void Remap(Vec3&, const RefRemap&) {}
    static std::string Write(const Vec3& v) {
        return FieldText::List(
            {FieldText::Number(v.x), FieldText::Number(v.y), FieldText::Number(v.z)});
    }
};

template <>
struct FieldTraits<Vec2> {
    static void Read(const FieldValue& value, Vec2& v, FieldReader&) {
        float c[2] = {0, 0};
        detail::ReadNumbers(value, c, 2, 0, "[x, y]");
        v = {c[0], c[1]};
    }
    static void Remap(Vec2&, const RefRemap&) {}
    static std::string Write(const Vec2& v) {
        return FieldText::List({FieldText::Number(v.x), FieldText::Number(v.y)});
    }
};

template <>
struct FieldTraits<Color> {
    static void Read(const FieldValue& value, Color& v, FieldReader&) {
        // Alpha keeps its 1 when the file gives three numbers: [0.5, 0, 0] becomes (0.5, 0, 0, 1),
        // and Write then gives all four.
        float c[4] = {1, 1, 1, 1};
        detail::ReadNumbers(value, c, 3, 1, "[r, g, b] or [r, g, b, a]");
        v = {c[0], c[1], c[2], c[3]};
    }
    static void Remap(Color&, const RefRemap&) {}
    static std::string Write(const Color& v) {
        return FieldText::List({FieldText::Number(v.r), FieldText::Number(v.g),
                                FieldText::Number(v.b), FieldText::Number(v.a)});
    }
};

/// Object references are paths in files ("/Arena/Spawn0", "Body/Fire", "@CarTemplate").
template <typename T>
struct FieldTraits<Ref<T>> {
    static void Read(const FieldValue& value, Ref<T>& v, FieldReader& reader);
    static void Remap(Ref<T>& v, const RefRemap& remap) {
        // An empty reference stays empty and never reaches remap. The cast back from Tracked is
        // unchecked, so remap must return null or an object that really is a T.
        if (T* target = v.Get()) v = static_cast<T*>(remap(target));
    }
    static std::string Write(const Ref<T>& v);
};

template <typename T>
struct FieldTraits<std::vector<T>> {
    static void Read(const FieldValue& value, std::vector<T>& v, FieldReader& reader) {
        // Clearing first makes resize create every entry afresh, so a list from a file replaces
        // the field's defaults instead of mixing with them.
        v.clear();
        // Sized before any entry is read: references keep the address of their slot.
        v.resize(value.ListSize("a list"));
        value.ForEach([&](std::size_t i, const FieldValue& entry) {
            FieldTraits<T>::Read(entry, v[i], reader);
        });
    }
    static void Remap(std::vector<T>& v, const RefRemap& remap) {
        for (auto& item : v) FieldTraits<T>::Remap(item, remap);
    }
    static std::string Write(const std::vector<T>& v) {
        std::vector<std::string> items;
        items.reserve(v.size());
        for (const auto& item : v) items.push_back(FieldTraits<T>::Write(item));
        return FieldText::List(items);
    }
};

}  // namespace wf
