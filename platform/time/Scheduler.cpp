/*
 * Keeps delayed calls and sleeping routines in two heaps, one per clock, and runs those that are
 * due on each tick. A routine's wait pushes an entry holding only its id, and the tick looks that
 * id up to resume it. The coroutine frames belong to the routine table, so a wake-up for a routine
 * that has ended finds nothing and does nothing. The clock must be advanced before the tick for
 * new entries to come due.
 */
#include "platform/time/Scheduler.h"

#include <algorithm>
#include <functional>

#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/time/GameClock.h"

namespace wf {

void Seconds::await_suspend(Routine::Handle handle) const {
    auto& promise = handle.promise();
    promise.scheduler->Wake(promise.id, seconds, unscaled);
}

Scheduler::~Scheduler() {
    for (auto& [id, slot] : routines_) {
        if (slot.handle) slot.handle.destroy();
    }
}

double Scheduler::Now(bool unscaled) const {
    return unscaled ? clock_.RealTime() : clock_.Time();
}

void Scheduler::Push(Entry entry) {
    // Breaks ties between equal due times in the order of scheduling, and lets Tick tell new
    // entries from old.
    entry.sequence = nextSequence_++;
    auto& heap = entry.unscaled ? realEntries_ : entries_;
    heap.push_back(std::move(entry));
    std::push_heap(heap.begin(), heap.end(), std::greater<>{});
}

void Scheduler::After(Component& target, float seconds, std::string_view name, bool unscaled) {
    Entry e;
    e.due = Now(unscaled) + std::max(0.0f, seconds);
    e.unscaled = unscaled;
    e.target = &target;
    e.name = std::string(name);
    Push(std::move(e));
}

void Scheduler::Wake(std::uint64_t id, float seconds, bool unscaled) {
    Entry e;
    e.due = Now(unscaled) + std::max(0.0f, seconds);
    e.unscaled = unscaled;
    e.routine = id;
    Push(std::move(e));
}

void Scheduler::Start(Component& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return;
    const std::uint64_t id = nextRoutine_++;
    handle.promise().scheduler = this;
    handle.promise().id = id;
    routines_[id] = RoutineSlot{handle, &owner, false};
    // The slot and the promise's id must be in place first, because the routine may reach its
    // first wait during this call.
    Resume(id);
}

void Scheduler::Resume(std::uint64_t id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    // The owner is gone, so the routine is ended without running any further.
    if (!it->second.owner) {
        Destroy(id);
        return;
    }
    running_ = id;
    it->second.handle.resume();
    running_ = 0;
    // Looked up again because the routine may have started others, and a rehash of the table
    // invalidates the iterator.
    it = routines_.find(id);
    if (it != routines_.end() && (it->second.cancelled || it->second.handle.done())) Destroy(id);
}

void Scheduler::Destroy(std::uint64_t id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    it->second.handle.destroy();
    routines_.erase(it);
}

void Scheduler::StopRoutinesOf(const Component& owner) {
    std::vector<std::uint64_t> doomed;
    for (auto& [id, slot] : routines_) {
        if (slot.owner.GetHandle() != owner.GetHandle()) continue;
        // A routine that hides its own object cannot free the frame it is running in.
        if (id == running_) {
            slot.cancelled = true;
        } else {
            doomed.push_back(id);
        }
    }
    for (auto id : doomed) Destroy(id);
}

void Scheduler::Tick() {
    // Entries pushed during this tick get this number or a higher one and are left for later.
    // Without the limit, a routine looping on a zero wait would keep the tick from ending.
    const std::uint64_t limit = nextSequence_;
    for (auto* heap : {&entries_, &realEntries_}) {
        const bool unscaled = heap == &realEntries_;
        const double now = Now(unscaled);
        while (!heap->empty() && heap->front().due <= now && heap->front().sequence < limit) {
            std::pop_heap(heap->begin(), heap->end(), std::greater<>{});
            // Moved out before it runs, since the call may push entries and reallocate the heap.
            Entry e = std::move(heap->back());
            heap->pop_back();
            if (e.routine != 0) {
                Resume(e.routine);
            } else if (Component* target = e.target.Get()) {
                target->Call(e.name);
            }
        }
    }
}

}  // namespace wf
