#pragma once

#include <memory>

namespace wf {

/// Run-time state a component owns but never copies: a clone of a template starts without it
/// (the clone builds its own when it is created).
template <typename T>
class Unshared {
  public:
    Unshared() = default;
    Unshared(const Unshared&) {}
    Unshared& operator=(const Unshared&) { return *this; }
    Unshared(Unshared&&) noexcept = default;
    Unshared& operator=(Unshared&&) noexcept = default;

    void Reset(std::unique_ptr<T> value = nullptr) { value_ = std::move(value); }
    T* Get() const { return value_.get(); }
    T* operator->() const { return value_.get(); }
    explicit operator bool() const { return value_ != nullptr; }

  private:
    std::unique_ptr<T> value_;
};

}  // namespace wf
