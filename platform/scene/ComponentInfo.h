#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/FieldTraits.h"

namespace wf {

/// One declared field of a component class: read from files, re-aimed after clones, dumped.
struct FieldInfo {
    std::string name;
    std::function<void(Component&, const FieldValue&, FieldReader&)> read;
    std::function<void(Component&, const RefRemap&)> remap;
    /// The field's value as JSON text ("null" for an empty reference).
    std::function<std::string(const Component&)> write;
};

using Operation = std::function<void(Component&, const OperationArg&)>;

/// What the engine knows about a component class: its name, how to make and copy one, its
/// fields and its public operations by name. One description serves the scene loader,
/// template cloning, delayed named calls and button bindings.
class ComponentInfo {
  public:
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::function<std::unique_ptr<Component>(const Component&)> clone;
    std::vector<FieldInfo> fields;
    std::map<std::string, Operation, std::less<>> operations;
    /// Checks made once a loaded component's references are resolved (a button's binding names
    /// a real operation); returns a message, or "" when all is well.
    std::function<std::string(const Component&)> validate;
    /// A scene may hold at most one component of this class; the loader refuses a second.
    bool onePerScene = false;

    const FieldInfo* FindField(std::string_view fieldName) const;
    const Operation* FindOperation(std::string_view operationName) const;

    /// The description of T, built once from T::Describe.
    template <typename T>
    static const ComponentInfo& Of();
};

/// Handed to a component class's static Describe(ComponentInfoBuilder<T>&).
template <typename T>
class ComponentInfoBuilder {
  public:
    explicit ComponentInfoBuilder(ComponentInfo& info) : info_(info) {}

    void Name(std::string typeName) { info_.name = std::move(typeName); }
    /// `check` runs after loading; a non-empty message stops the load.
    void Validate(std::string (T::*check)() const) {
        info_.validate = [check](const Component& c) {
            return (static_cast<const T&>(c).*check)();
        };
    }

    /// At most one of these in a scene (a match manager drives the whole match).
    void OnePerScene() { info_.onePerScene = true; }

    /// Declares a field; `member` may belong to a base class of T.
    template <typename V, typename B>
    requires std::is_base_of_v<B, T>
    void Field(std::string fieldName, V B::*member) {
        FieldInfo f;
        f.name = std::move(fieldName);
        f.read = [member](Component& c, const FieldValue& value, FieldReader& r) {
            FieldTraits<V>::Read(value, static_cast<T&>(c).*member, r);
        };
        f.remap = [member](Component& c, const RefRemap& remap) {
            FieldTraits<V>::Remap(static_cast<T&>(c).*member, remap);
        };
        f.write = [member](const Component& c) {
            return FieldTraits<V>::Write(static_cast<const T&>(c).*member);
        };
        info_.fields.push_back(std::move(f));
    }

    template <typename B>
    requires std::is_base_of_v<B, T>
    void Operation(std::string opName, void (B::*fn)()) {
        info_.operations[std::move(opName)] = [fn](Component& c, const OperationArg&) {
            (static_cast<T&>(c).*fn)();
        };
    }
    template <typename B>
    requires std::is_base_of_v<B, T>
    void Operation(std::string opName, void (B::*fn)(int)) {
        info_.operations[std::move(opName)] = [fn](Component& c, const OperationArg& a) {
            (static_cast<T&>(c).*fn)(ArgAs<int>(a));
        };
    }
    template <typename B>
    requires std::is_base_of_v<B, T>
    void Operation(std::string opName, void (B::*fn)(float)) {
        info_.operations[std::move(opName)] = [fn](Component& c, const OperationArg& a) {
            (static_cast<T&>(c).*fn)(ArgAs<float>(a));
        };
    }
    template <typename B>
    requires std::is_base_of_v<B, T>
    void Operation(std::string opName, void (B::*fn)(const std::string&)) {
        info_.operations[std::move(opName)] = [fn](Component& c, const OperationArg& a) {
            (static_cast<T&>(c).*fn)(ArgAs<std::string>(a));
        };
    }

  private:
    template <typename A>
    static A ArgAs(const OperationArg& a) {
        if (const auto* v = std::get_if<A>(&a)) return *v;
        if constexpr (std::is_arithmetic_v<A>) {
            if (const auto* i = std::get_if<int>(&a)) return static_cast<A>(*i);
            if (const auto* f = std::get_if<float>(&a)) return static_cast<A>(*f);
        }
        return A{};
    }
    ComponentInfo& info_;
};

template <typename T>
const ComponentInfo& ComponentInfo::Of() {
    static const ComponentInfo info = [] {
        ComponentInfo built;
        built.create = [] { return std::make_unique<T>(); };
        built.clone = [](const Component& c) {
            return std::make_unique<T>(static_cast<const T&>(c));
        };
        ComponentInfoBuilder<T> builder(built);
        T::Describe(builder);
        return built;
    }();
    return info;
}

}  // namespace wf

// Fields that hold references need the full scene object type wherever a component is described.
#include "platform/scene/SceneObject.h"
