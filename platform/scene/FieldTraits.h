#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/Ref.h"

namespace wf {

class SceneObject;
class Component;

/// How one kind of field is read from a file, re-aimed after a clone and written out.
/// Plain values need no re-aiming; references re-aim into the clone.
template <typename T, typename Enable = void>
struct FieldTraits;

namespace detail {
inline void Expect(bool ok, const char* what) {
    if (!ok) throw FieldError(std::string("expected ") + what);
}
}  // namespace detail

template <>
struct FieldTraits<int> {
    static void Read(const nlohmann::json& j, int& v, FieldReader&) {
        detail::Expect(j.is_number_integer(), "a whole number");
        v = j.get<int>();
    }
    static void Remap(int&, const RefRemap&) {}
    static nlohmann::json Write(const int& v) { return v; }
};

template <>
struct FieldTraits<float> {
    static void Read(const nlohmann::json& j, float& v, FieldReader&) {
        detail::Expect(j.is_number(), "a number");
        v = j.get<float>();
    }
    static void Remap(float&, const RefRemap&) {}
    static nlohmann::json Write(const float& v) { return v; }
};

template <>
struct FieldTraits<bool> {
    static void Read(const nlohmann::json& j, bool& v, FieldReader&) {
        detail::Expect(j.is_boolean(), "true or false");
        v = j.get<bool>();
    }
    static void Remap(bool&, const RefRemap&) {}
    static nlohmann::json Write(const bool& v) { return v; }
};

template <>
struct FieldTraits<std::string> {
    static void Read(const nlohmann::json& j, std::string& v, FieldReader&) {
        detail::Expect(j.is_string(), "a text");
        v = j.get<std::string>();
    }
    static void Remap(std::string&, const RefRemap&) {}
    static nlohmann::json Write(const std::string& v) { return v; }
};

template <typename E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const nlohmann::json& j, E& v, FieldReader&) {
        detail::Expect(j.is_number_integer(), "a whole number (enumeration value)");
        v = static_cast<E>(j.get<int>());
    }
    static void Remap(E&, const RefRemap&) {}
    static nlohmann::json Write(const E& v) { return static_cast<int>(v); }
};

template <>
struct FieldTraits<Vec3> {
    static void Read(const nlohmann::json& j, Vec3& v, FieldReader&) {
        detail::Expect(j.is_array() && j.size() == 3, "[x, y, z]");
        for (int i = 0; i < 3; ++i) {
            detail::Expect(j[i].is_number(), "numbers in [x, y, z]");
            v[i] = j[i].get<float>();
        }
    }
    static void Remap(Vec3&, const RefRemap&) {}
    static nlohmann::json Write(const Vec3& v) { return {v.x, v.y, v.z}; }
};

template <>
struct FieldTraits<Vec2> {
    static void Read(const nlohmann::json& j, Vec2& v, FieldReader&) {
        detail::Expect(j.is_array() && j.size() == 2, "[x, y]");
        for (int i = 0; i < 2; ++i) {
            detail::Expect(j[i].is_number(), "numbers in [x, y]");
            v[i] = j[i].get<float>();
        }
    }
    static void Remap(Vec2&, const RefRemap&) {}
    static nlohmann::json Write(const Vec2& v) { return {v.x, v.y}; }
};

template <>
struct FieldTraits<Color> {
    static void Read(const nlohmann::json& j, Color& v, FieldReader&) {
        detail::Expect(j.is_array() && (j.size() == 3 || j.size() == 4),
                       "[r, g, b] or [r, g, b, a]");
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < j.size(); ++i) {
            detail::Expect(j[i].is_number(), "numbers in a colour");
            c[i] = j[i].get<float>();
        }
        v = {c[0], c[1], c[2], c[3]};
    }
    static void Remap(Color&, const RefRemap&) {}
    static nlohmann::json Write(const Color& v) { return {v.r, v.g, v.b, v.a}; }
};

/// Object references are paths in files ("/Arena/Spawn0", "Body/Fire", "@CarTemplate").
template <typename T>
struct FieldTraits<Ref<T>> {
    static void Read(const nlohmann::json& j, Ref<T>& v, FieldReader& reader);
    static void Remap(Ref<T>& v, const RefRemap& remap) {
        if (T* target = v.Get()) v = static_cast<T*>(remap(target));
    }
    static nlohmann::json Write(const Ref<T>& v);
};

template <typename T>
struct FieldTraits<std::vector<T>> {
    static void Read(const nlohmann::json& j, std::vector<T>& v, FieldReader& reader) {
        detail::Expect(j.is_array(), "a list");
        v.clear();
        v.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) FieldTraits<T>::Read(j[i], v[i], reader);
    }
    static void Remap(std::vector<T>& v, const RefRemap& remap) {
        for (auto& item : v) FieldTraits<T>::Remap(item, remap);
    }
    static nlohmann::json Write(const std::vector<T>& v) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& item : v) out.push_back(FieldTraits<T>::Write(item));
        return out;
    }
};

}  // namespace wf
