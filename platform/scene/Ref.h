#pragma once

#include "platform/scene/Handle.h"

namespace wf {

/// A weak reference to a scene object or component. Reads empty once the target is destroyed,
/// so delayed calls, routines, tweens and class-wide instance fields never dangle.
template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(T* target)
        : handle_(target ? static_cast<const Tracked*>(target)->GetHandle() : Handle{}) {
    }  // NOLINT

    T* Get() const { return static_cast<T*>(HandleTable::Resolve(handle_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return handle_ == other.handle_; }
    bool operator==(const T* other) const { return Get() == other; }

    void Reset() { handle_ = {}; }
    Handle GetHandle() const { return handle_; }

  private:
    Handle handle_;
};

}  // namespace wf
