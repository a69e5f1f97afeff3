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

/// A public operation: what it takes, and how to run it with an argument that fits.
struct Operation {
    ArgumentKind parameter = ArgumentKind::None;
    std::function<void(Component&, const OperationArg&)> run;
};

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

    /// Registers a public operation taking nothing, an int, a float, a text or a scene object.
    template <typename B, typename... P>
    requires std::is_base_of_v<B, T> &&
        (sizeof...(P) <= 1) void Operation(std::string opName, void (B::*fn)(P...)) {
        wf::Operation op;
        op.parameter = ParameterKind<P...>();
        op.run = [fn](Component& c, const OperationArg& a) {
            (static_cast<T&>(c).*fn)(ArgAs<P>(a)...);
        };
        info_.operations[std::move(opName)] = std::move(op);
    }

  private:
    template <typename... P>
    static constexpr ArgumentKind ParameterKind() {
        if constexpr (sizeof...(P) == 0) {
            return ArgumentKind::None;
        } else {
            return KindFor<P...>();
        }
    }
    template <typename P>
    static constexpr ArgumentKind KindFor() {
        using A = std::remove_cvref_t<P>;
        static_assert(std::is_same_v<A, int> || std::is_same_v<A, float> ||
                          std::is_same_v<A, std::string> || std::is_same_v<A, SceneObject>,
                      "an operation takes nothing, an int, a float, a text or a SceneObject&");
        if constexpr (std::is_same_v<A, int>) return ArgumentKind::Int;
        if constexpr (std::is_same_v<A, float>) return ArgumentKind::Float;
        if constexpr (std::is_same_v<A, std::string>) return ArgumentKind::Text;
        return ArgumentKind::Object;
    }
    // Component::Call has checked that the argument fits, so each case holds what it reads.
    template <typename P>
    static decltype(auto) ArgAs(const OperationArg& a) {
        using A = std::remove_cvref_t<P>;
        if constexpr (std::is_same_v<A, SceneObject>) {
            return *std::get<Ref<SceneObject>>(a);
        } else if constexpr (std::is_same_v<A, float>) {
            const auto* i = std::get_if<int>(&a);
            return i ? static_cast<float>(*i) : std::get<float>(a);
        } else {
            return std::get<A>(a);
        }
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
