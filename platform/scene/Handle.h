#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace wf {

class Tracked;

/// A generational handle: index into the handle table plus the generation it was issued with.
struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
};

/// Process-wide table behind every Ref: a slot is reissued with a new generation once its
/// target is gone, so stale handles read empty instead of dangling.
class HandleTable {
  public:
    static Handle Issue(Tracked* target);
    static void Retire(Handle handle);
    /// Every Ref read comes through here, so it is inline and guard-free.
    static Tracked* Resolve(Handle handle) {
        if (handle.index == 0 || handle.index >= count_) return nullptr;
        const Slot& slot = view_[handle.index];
        return slot.generation == handle.generation ? slot.target : nullptr;
    }

  private:
    struct Slot {
        Tracked* target = nullptr;
        std::uint32_t generation = 1;
    };
    static std::vector<Slot>& Slots();
    static std::vector<std::uint32_t>& FreeList();
    // Slots() as Resolve reads it, refreshed whenever the table grows. Constant-initialised, so it
    // reads as empty (nothing issued yet) even during static start-up.
    static inline const Slot* view_ = nullptr;
    static inline std::size_t count_ = 0;
};

/// Base of everything a Ref can point at (scene objects and components).
class Tracked {
  public:
    Tracked() : handle_(HandleTable::Issue(this)) {}
    Tracked(const Tracked&) : handle_(HandleTable::Issue(this)) {}
    Tracked& operator=(const Tracked&) { return *this; }
    virtual ~Tracked() { HandleTable::Retire(handle_); }

    Handle GetHandle() const { return handle_; }

  private:
    Handle handle_;
};

}  // namespace wf
