#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/time/Routine.h"

namespace wf {

class Component;
class GameClock;

/// Delayed named calls and timed routines of one scene, run when due on the game clock
/// (scaled) or the real clock (unscaled). Targets are held by Ref, so a destroyed target drops
/// its calls silently.
class Scheduler {
  public:
    explicit Scheduler(const GameClock& clock) : clock_(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Runs `target`'s operation `name` after `seconds`.
    void After(Component& target, float seconds, std::string_view name, bool unscaled = false);
    /// Starts `routine` at once (it runs up to its first wait) on behalf of `owner`.
    void Start(Component& owner, Routine routine);
    /// Ends every routine `owner` started (called when it is hidden or destroyed).
    void StopRoutinesOf(const Component& owner);

    /// Runs everything due now; calls scheduled meanwhile for "now" wait for the next tick.
    void Tick();

    std::size_t PendingCalls() const { return entries_.size() + realEntries_.size(); }
    std::size_t LiveRoutines() const { return routines_.size(); }

    /// Used by `co_await Seconds`: park routine `id` until the given delay has passed.
    void Wake(std::uint64_t id, float seconds, bool unscaled);

  private:
    struct Entry {
        double due = 0.0;
        std::uint64_t sequence = 0;
        bool unscaled = false;
        Ref<Component> target;  // delayed call target
        std::string name;       // delayed call operation; empty for a routine wake-up
        std::uint64_t routine = 0;
        bool operator>(const Entry& o) const {
            return due != o.due ? due > o.due : sequence > o.sequence;
        }
    };
    struct RoutineSlot {
        Routine::Handle handle;
        Ref<Component> owner;
        bool cancelled = false;
    };

    double Now(bool unscaled) const;
    void Push(Entry entry);
    void Resume(std::uint64_t id);
    void Destroy(std::uint64_t id);

    const GameClock& clock_;
    std::vector<Entry> entries_;  // min-heap on (due, sequence), one per clock kind below
    std::vector<Entry> realEntries_;
    std::unordered_map<std::uint64_t, RoutineSlot> routines_;
    std::uint64_t nextSequence_ = 0;
    std::uint64_t nextRoutine_ = 1;
    std::uint64_t running_ = 0;
};

}  // namespace wf
