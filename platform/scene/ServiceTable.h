#pragma once

#include <memory>
#include <stdexcept>
#include <typeinfo>
#include <vector>

namespace wf {

/// Thrown by ServiceTable::Get when nobody registered the service asked for: the program was
/// wired wrongly, so it is reported at the first use rather than read as a quiet default.
class MissingService : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

/// The services an engine owns (saved store, fog, player vehicle and the like), one per type,
/// reached from every scene through Scene::Services(). The table knows nothing of the services
/// themselves: whoever builds the engine registers them, and a later registration of the same
/// type replaces the earlier one. Owned services go with the table, the last registered first.
class ServiceTable {
  public:
    ServiceTable() = default;
    ~ServiceTable();
    ServiceTable(const ServiceTable&) = delete;
    ServiceTable& operator=(const ServiceTable&) = delete;

    /// Takes ownership of `service` as this table's T; returns it.
    template <typename T>
    T& Install(std::unique_ptr<T> service) {
        T& held = *service;
        Put(Key<T>(), &held, std::shared_ptr<void>(std::move(service)));
        return held;
    }
    /// A T built in place from `args`, owned by the table.
    template <typename T, typename... Args>
    T& Emplace(Args&&... args) {
        return Install(std::make_unique<T>(std::forward<Args>(args)...));
    }
    /// Registers an object owned elsewhere; it must outlive the table.
    template <typename T>
    T& Borrow(T& service) {
        Put(Key<T>(), &service, nullptr);
        return service;
    }

    /// The T registered here, or nullptr.
    template <typename T>
    T* Find() const {
        return static_cast<T*>(Lookup(Key<T>()));
    }
    /// The T registered here; throws MissingService naming the type when there is none.
    template <typename T>
    T& Get() const {
        if (T* found = Find<T>()) return *found;
        Missing(typeid(T));
    }

  private:
    // Components ask for services every frame: a type is told apart by the address of its own
    // tag, which costs one pointer comparison per entry.
    template <typename T>
    static constexpr char kTag = 0;
    template <typename T>
    static const void* Key() {
        return &kTag<T>;
    }

    struct Entry {
        const void* key;
        void* service;
        std::shared_ptr<void> owned;  ///< empty for a borrowed service
    };

    void* Lookup(const void* key) const;
    void Put(const void* key, void* service, std::shared_ptr<void> owned);
    [[noreturn]] static void Missing(const std::type_info& type);

    std::vector<Entry> entries_;
};

}  // namespace wf
