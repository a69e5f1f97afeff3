/*
 * Checks that engines created one after another in the same process share no state. One test
 * changes the services of a first engine, destroys it and looks for the changes in a second one;
 * the other plays a seed, then a different seed, then the first again, and compares the summaries.
 * Matches come from ShortMatch, so they differ only in seed and save path.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/MatchLaunch.h"
#include "app/SimRunner.h"
#include "combat/PlayerAutopilot.h"
#include "platform/audio/GameAudio.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenes/Engine.h"
#include "platform/store/SavedStore.h"
#include "platform/ui/ScreenSettings.h"
#include "platform/vehicles/PlayerVehicle.h"
#include "platform/visual/SceneFog.h"
#include "state/MatchStats.h"
#include "tests/support/TempDir.h"

namespace wf {
namespace {

// No save path is set: callers either keep progress in memory or set a path, as Summary does.
SimOptions ShortMatch(std::uint64_t seed) {
    SimOptions match;
    match.mode = "DeathMatch";
    match.cars = 4;
    match.time = 6.0f;
    match.seed = seed;
    match.assetsDir = WF_ASSETS_DIR;
    return match;
}

// Steps of a fixed 1/60 s keep the simulated time independent of the machine's speed; 60 frames
// are one second.
void Play(Engine& engine, int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(1.0f / 60.0f);
}

// The quiet setting belongs to the whole process, so it has to be undone for the tests that run
// afterwards.
class TwoEngines : public ::testing::Test {
  protected:
    void SetUp() override { Log::SetQuiet(true); }
    void TearDown() override { Log::SetQuiet(false); }
};

TEST_F(TwoEngines, NothingPlantedInTheFirstReachesTheSecond) {
    std::string error;
    {
        const std::unique_ptr<Engine> first =
            MatchLaunch(ShortMatch(3)).KeepProgressInMemory().WithAutopilot().Open(&error);
        ASSERT_TRUE(first) << error;
        // The player's car is registered only once the match runs, so some frames must pass before
        // it can be looked up.
        Play(*first, 60);
        ServiceTable& planted = first->Services();
        SceneObject* car = planted.Get<PlayerVehicle>().Current();
        ASSERT_NE(car, nullptr);
        ASSERT_NE(car->Get<PlayerAutopilot>(), nullptr);
        // Each value planted here differs from the one expected of a fresh engine below, so a leak
        // would show. The engine is destroyed at the end of this block, before the second is made.
        planted.Get<SavedStore>().SetInt("TotalEarning", 4321);
        planted.Get<MatchStats>().pickups = 17;
        planted.Get<SceneFog>().enabled = true;
        planted.Get<SceneFog>().endDistance = 12.0f;
        planted.Get<ScreenSettings>().neverSleep = true;
        planted.Get<ScreenSettings>().mobileControls = true;
        planted.Get<ScreenSettings>().controlScheme = 3;
        planted.Get<GameAudio>().SetVolume(0.25f);
    }
    // The second launch asks for no autopilot: the first one's listener must not follow.
    const std::unique_ptr<Engine> second =
        MatchLaunch(ShortMatch(3)).KeepProgressInMemory().Prepare(&error);
    ASSERT_TRUE(second) << error;
    const ServiceTable& fresh = second->Services();
    EXPECT_FALSE(fresh.Get<SavedStore>().Has("TotalEarning"));
    EXPECT_EQ(fresh.Get<MatchStats>().pickups, 0);
    EXPECT_FALSE(fresh.Get<SceneFog>().enabled);
    EXPECT_EQ(fresh.Get<SceneFog>().endDistance, SceneFog{}.endDistance);
    EXPECT_FALSE(fresh.Get<ScreenSettings>().neverSleep);
    EXPECT_FALSE(fresh.Get<ScreenSettings>().mobileControls);
    EXPECT_EQ(fresh.Get<ScreenSettings>().controlScheme, 0);
    EXPECT_EQ(fresh.Get<GameAudio>().Volume(), 1.0f);
    // Prepare readies the engine without opening the match, so there is no car yet; OpenMatch
    // below adds it.
    EXPECT_EQ(fresh.Get<PlayerVehicle>().Current(), nullptr);
    ASSERT_TRUE(MatchLaunch::OpenMatch(*second, &error)) << error;
    Play(*second, 60);
    SceneObject* car = fresh.Get<PlayerVehicle>().Current();
    ASSERT_NE(car, nullptr) << "the second engine's spawner registered its own car";
    EXPECT_EQ(car->Get<PlayerAutopilot>(), nullptr);
}

nlohmann::json Summary(std::uint64_t seed, const test::TempDir& dir) {
    SimOptions match = ShortMatch(seed);
    // Seeds 5 and 6 get separate files in one folder, and the repeat of seed 5 gets a new folder,
    // so no match starts with cash from another.
    match.savePath = dir / ("seed" + std::to_string(seed) + ".db");
    SimRunner runner(match);
    std::string error;
    EXPECT_TRUE(runner.Run(&error)) << error;
    nlohmann::json summary = runner.Summary();
    summary.erase("timing");
    return summary;
}

TEST_F(TwoEngines, ASeedPlayedAgainInTheSameProcessGivesTheSameSummary) {
    const test::TempDir first;
    const test::TempDir second;
    const nlohmann::json before = Summary(5, first);
    // Another match in between draws its own random numbers and counts its own losses.
    const nlohmann::json other = Summary(6, first);
    const nlohmann::json again = Summary(5, second);
    ASSERT_FALSE(before.is_null());
    EXPECT_EQ(before, again);
    // If the seed had no effect, the equality above would hold trivially.
    EXPECT_NE(other["roster"], before["roster"]) << "the seeds should give different matches";
}

}  // namespace
}  // namespace wf
