#pragma once

#include <map>
#include <string>

#include "platform/store/SavedStore.h"

namespace wf {

/// A saved store that lives only as long as the object: tests use it, and the file store
/// keeps one as the last values it saw in the file, to play on when the file fails.
class MemoryStore : public SavedStore {
  public:
    using Entries = std::map<std::string, SavedValue>;

    explicit MemoryStore(Entries entries = {});

    /// Every key with its value, in key order.
    const Entries& All() const { return entries_; }

  protected:
    std::optional<SavedValue> Find(const std::string& key) const override;
    void Store(const std::string& key, SavedValue value) override;

  private:
    Entries entries_;
};

}  // namespace wf
