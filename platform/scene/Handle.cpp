/*
 * Hands out table slots to Tracked objects and takes them back. Freed indices are reused last in,
 * first out, and retiring raises the slot's generation: once slot 5 moves from generation 1 to 2,
 * an old handle {5, 1} resolves to null.
 */
#include "platform/scene/Handle.h"

namespace wf {

std::vector<HandleTable::Slot>& HandleTable::Slots() {
    static std::vector<Slot> slots(1);  // index 0 is never issued: a zero handle is empty
    return slots;
}

std::vector<std::uint32_t>& HandleTable::FreeList() {
    static std::vector<std::uint32_t> free;
    return free;
}

Handle HandleTable::Issue(Tracked* target) {
    auto& slots = Slots();
    auto& free = FreeList();
    std::uint32_t index = 0;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
        // Growing may move the slots, so the pointer Resolve reads has to be renewed; reusing a
        // slot changes neither pointer nor count.
        view_ = slots.data();
        count_ = slots.size();
    }
    slots[index].target = target;
    return Handle{index, slots[index].generation};
}

void HandleTable::Retire(Handle handle) {
    auto& slots = Slots();
    if (handle.index == 0 || handle.index >= slots.size()) return;
    Slot& slot = slots[handle.index];
    // A handle retired twice stops here, which keeps its index from entering the free list twice
    // and being issued to two targets.
    if (slot.generation != handle.generation) return;
    slot.target = nullptr;
    ++slot.generation;
    FreeList().push_back(handle.index);
}

}  // namespace wf
