#pragma once

#include <memory>
#include <string>
#include <variant>

namespace wf {

/// What one key holds: a 32-bit signed whole number or a text, never both.
using SavedValue = std::variant<int, std::string>;

/// The saved store: cash, progress and settings, keyed by exact, case-sensitive texts.
/// Every write is visible to the next read at once and kept by the store without a flush call.
/// Keys are never deleted. Main thread only, like the rest of the game. The engine holds the one
/// the game reads and writes among its services: an in-memory one until the app installs the
/// file store.
class SavedStore {
  public:
    virtual ~SavedStore() = default;

    /// The int under key, or defaultValue when the key is absent or holds a text.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    /// Replaces whatever the key held, text included.
    void SetInt(const std::string& key, int value);

    /// The text under key, or defaultValue when the key is absent or holds an int.
    std::string GetText(const std::string& key, const std::string& defaultValue = "") const;
    /// Replaces whatever the key held, int included.
    void SetText(const std::string& key, const std::string& value);

    /// True when the key holds a value of either kind.
    bool Has(const std::string& key) const;

  protected:
    /// nullptr when the key is absent.
    virtual const SavedValue* Find(const std::string& key) const = 0;
    virtual void Store(const std::string& key, SavedValue value) = 0;
};

}  // namespace wf
