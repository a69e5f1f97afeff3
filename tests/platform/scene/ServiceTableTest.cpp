/*
 * These tests cover a table that holds one service per type, either owned or borrowed, and the way
 * a scene hands that table on. The helper types append their name to a shared list when destroyed,
 * which turns the moment and order of freeing into something a test can compare.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/scene/ServiceTable.h"
#include "platform/time/GameClock.h"

namespace wf {
namespace {

/// Writes its name into a shared list when it goes, so a test sees what was freed and when.
struct Noted {
    Noted(std::string n, std::vector<std::string>& gone) : name(std::move(n)), gone_(gone) {}
    ~Noted() { gone_.push_back(name); }
    // A copy would add the same name a second time when destroyed and spoil the record.
    Noted(const Noted&) = delete;
    Noted& operator=(const Noted&) = delete;
    std::string name;

  private:
    // Held by reference, so the list must be declared before whatever owns the object and outlive
    // it.
    std::vector<std::string>& gone_;
};
struct First : Noted {
    using Noted::Noted;
};
struct Second : Noted {
    using Noted::Noted;
};
struct NeverRegistered {};

TEST(ServiceTable, AMissingServiceIsNamedWhenAskedFor) {
    ServiceTable table;
    EXPECT_EQ(table.Find<NeverRegistered>(), nullptr);
    try {
        table.Get<NeverRegistered>();
        FAIL() << "Get returned a service nobody registered";
    } catch (const MissingService& e) {
        // The full type name is expected, so moving or renaming the type breaks this check.
        EXPECT_NE(std::string(e.what()).find("wf::(anonymous namespace)::NeverRegistered"),
                  std::string::npos)
            << e.what();
    }
}

TEST(ServiceTable, ServicesAreKeptApartByTypeAndAReplacementFreesTheOldOne) {
    std::vector<std::string> gone;
    ServiceTable table;
    table.Emplace<First>("first", gone);
    table.Emplace<Second>("second", gone);
    EXPECT_EQ(table.Get<First>().name, "first");
    EXPECT_EQ(table.Get<Second>().name, "second");
    First& replacement = table.Install(std::make_unique<First>("first again", gone));
    // The old service is freed during Install, while the table itself is still alive.
    EXPECT_EQ(gone, std::vector<std::string>{"first"});
    EXPECT_EQ(&table.Get<First>(), &replacement);
    EXPECT_EQ(table.Get<Second>().name, "second");
}

TEST(ServiceTable, OwnedServicesGoLastRegisteredFirstAndBorrowedOnesStay) {
    std::vector<std::string> gone;
    Second borrowed("borrowed", gone);
    {
        ServiceTable table;
        table.Emplace<First>("first", gone);
        table.Borrow(borrowed);
        table.Emplace<NeverRegistered>();
        // Registered under the base type, which is a separate entry from First.
        table.Install(std::make_unique<Noted>("last", gone));
    }
    // The borrowed object outlives the block, so its name is missing here; it is added when the
    // test ends.
    EXPECT_EQ(gone, (std::vector<std::string>{"last", "first"}));
}

TEST(ServiceTable, AScenePassesOnTheTableItWasGivenAndOnItsOwnHasAnEmptyOne) {
    GameClock clock;
    std::vector<std::string> gone;
    ServiceTable engineTable;
    engineTable.Emplace<First>("engine's", gone);
    Scene wired("Wired", clock);
    wired.SetServices(engineTable);
    EXPECT_EQ(&wired.Services().Get<First>(), &engineTable.Get<First>());
    Scene alone("Alone", clock);
    EXPECT_EQ(alone.Services().Find<First>(), nullptr);
    EXPECT_THROW(alone.Services().Get<First>(), MissingService);
}

}  // namespace
}  // namespace wf
