#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>

namespace wf {

/// What one key holds: a 32-bit signed whole number or a text, never both.
using SavedValue = std::variant<int, std::string>;

/// An int key just before and just after one addition, as the store applied it.
struct SavedSum {
    int before = 0;
    int after = 0;
};

/// The saved store: cash, progress and settings, keyed by exact, case-sensitive texts.
/// Every write is visible to the next read at once and kept by the store without a flush call.
/// Keys are never deleted. Main thread only, like the rest of the game. The engine holds the one
/// the game reads and writes among its services: an in-memory one until the app installs the
/// file store.
class SavedStore {
  public:
    virtual ~SavedStore() = default;

    /// The int under key, or defaultValue when the key is absent or holds a text (a text is
    /// logged once as a warning, with the key, and left as it is).
    int GetInt(const std::string& key, int defaultValue = 0) const;
    /// Replaces whatever the key held, text included.
    void SetInt(const std::string& key, int value);

    /// Adds delta (negative to take away) to the int under key in one step on the value as
    /// stored now, so that what another game on the same save added meanwhile is kept. An
    /// absent key or a text counts as 0; the sum is held inside the 32-bit range.
    SavedSum AddInt(const std::string& key, long long delta);

    /// The text under key, or defaultValue when the key is absent or holds an int.
    std::string GetText(const std::string& key, const std::string& defaultValue = "") const;
    /// Replaces whatever the key held, int included.
    void SetText(const std::string& key, const std::string& value);

    /// True when the key holds a value of either kind.
    bool Has(const std::string& key) const;

  protected:
    /// The value as stored now; nullopt when the key is absent.
    virtual std::optional<SavedValue> Find(const std::string& key) const = 0;
    virtual void Store(const std::string& key, SavedValue value) = 0;
    /// Read, add and write as one step. This one suits a store that no other process sees.
    virtual SavedSum Add(const std::string& key, long long delta);

    /// The sum of one addition to what the key holds now, a text warned about and taken as 0.
    SavedSum Sum(const std::string& key, const std::optional<SavedValue>& now,
                 long long delta) const;

  private:
    void WarnNotANumber(const std::string& key, const std::string& text) const;

    mutable std::set<std::string> warned_;  // "key=text" already in the log
};

}  // namespace wf
