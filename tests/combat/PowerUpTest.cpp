/*
 * Checks the health power-up in three parts: who can take it and what that gives, when and where
 * the handler shows it, and how the pick-up moves while visible. The power-up is a hidden parent
 * object with a pick-up child; taking it hides the parent, and the handler shows the parent again
 * at a spawn point. A match has to be opened first, since the cars, the sound source and the spawn
 * points are looked up in its scene. Touches are delivered straight to the component, while
 * appearance and animation are driven by running the engine's clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <set>
#include <string>

#include "combat/PowerUpPickup.h"
#include "combat/PowerUpsHandler.h"
#include "platform/audio/SoundSource.h"
#include "platform/time/GameClock.h"
#include "tests/support/CombatFixture.h"

namespace wf::test {
namespace {

class PowerUpTest : public CombatFixture {
  protected:
    /// A hidden power-up with its pick-up child, added to the open scene.
    PowerUpPickup& AddPowerUp() {
        // The handler places and hides the parent, while the animations move the child. A test can
        // therefore compare the parent's position exactly although the pick-up bobs.
        SceneObject& powerUp = GetScene().CreateObject("PowerUp");
        SceneObject& pickup = GetScene().CreateObject("Pickup", &powerUp);
        // This height is the rest position that the animation tests expect the pick-up to swing
        // about and return to.
        pickup.placement.localPosition = {0, 0.5f, 0};
        auto* component = pickup.Add<PowerUpPickup>();
        // Hidden last, once the child is complete. Tests that need it visible activate the parent
        // themselves or leave that to the handler.
        powerUp.SetActive(false);
        return *component;
    }
    /// A car of the match at `health` of 100, tagged as asked.
    SceneObject& Taker(const char* tag, int health) {
        // Reads the battle mode as it is now, so call this before a test changes the mode.
        SceneObject& car = *ComputerCar(CustomGameManager::Instance().battleMode, "Enemy");
        car.tag = tag;
        // The car is brought down by a hit: a wish for 60 deals 40, and a wish for 100 deals 0,
        // which changes nothing.
        Health(car).ApplyDamagPlayer(static_cast<float>(100 - health), "s");
        return car;
    }
    // Calls the trigger handler without any physics, so neither positions nor colliders matter.
    // The same object stands in for both sides of the contact.
    void Touch(PowerUpPickup& pickup, SceneObject& collider) {
        LifecycleDriver::DeliverTrigger(pickup, TriggerContact{&collider, &collider});
    }
    int MedicSounds() { return At("/Audio").Get<SoundSource>()->PlayCount(); }
};

// The tag alone decides whether a car may take the power-up.
struct PickupCase {
    const char* label;
    const char* tag;
    bool taken;
    friend void PrintTo(const PickupCase& c, std::ostream* os) { *os << c.label; }
};

class PickupAcceptanceTest : public PowerUpTest,
                             public ::testing::WithParamInterface<PickupCase> {};

// Taking it must do four things together: add 30 health, hide the power-up, play one sound and
// count one pick-up. A refused car must cause none of them.
TEST_P(PickupAcceptanceTest, OnlyTaggedCarsTakeThePowerUp) {
    const PickupCase& c = GetParam();
    OpenMatch("DeathMatch", 2);
    PowerUpPickup& pickup = AddPowerUp();
    At("/PowerUp").SetActive(true);
    SceneObject& car = Taker(c.tag, 60);
    Touch(pickup, car);
    EXPECT_EQ(Health(car).CurrentHealth, c.taken ? 90 : 60);
    EXPECT_EQ(At("/PowerUp").ActiveSelf(), !c.taken);
    EXPECT_EQ(MedicSounds(), c.taken ? 1 : 0);
    EXPECT_EQ(Service<MatchStats>().pickups, c.taken ? 1 : 0);
}

// Tags are compared exactly, so "mycars" is refused where "MyCars" is accepted.
INSTANTIATE_TEST_SUITE_P(
    Table, PickupAcceptanceTest,
    ::testing::Values(PickupCase{"Player", "Player", true}, PickupCase{"Rival", "Rival", true},
                      PickupCase{"Enemy", "EnemyCars", true}, PickupCase{"Mine", "MyCars", true},
                      PickupCase{"Untagged", "", false},
                      PickupCase{"CapturePoint", "CHASEPOINT", false},
                      PickupCase{"CaseMatters", "mycars", false}),
    [](const ::testing::TestParamInfo<PickupCase>& p) { return std::string(p.param.label); });

TEST_F(PowerUpTest, HealingStopsAtFullHealthAndAFullCarStillUsesItUp) {
    OpenMatch("FreeForAll", 2);
    // From 85 the 30 points would give 115 and must stop at 100. From 100 nothing can be gained,
    // yet the power-up is still used up.
    for (int health : {85, 100}) {
        PowerUpPickup& pickup = AddPowerUp();
        // The second round adds another object named "PowerUp" beside the first, so the parent is
        // reached through the pick-up and not by path.
        pickup.Owner().Parent()->SetActive(true);
        SceneObject& car = Taker("EnemyCars", health);
        Touch(pickup, car);
        EXPECT_EQ(Health(car).CurrentHealth, 100) << "from " << health;
        EXPECT_FALSE(pickup.Owner().Parent()->ActiveSelf()) << "from " << health;
    }
    EXPECT_EQ(MedicSounds(), 2);
}

// The tag is accepted and the sound plays, but with no health component to heal the power-up has
// to stay for somebody else.
TEST_F(PowerUpTest, AColliderWithoutHealthPlaysTheSoundButLeavesThePowerUp) {
    OpenMatch("CaptureTheFlag", 2);
    PowerUpPickup& pickup = AddPowerUp();
    At("/PowerUp").SetActive(true);
    SceneObject& wheel = GetScene().CreateObject("Wheel");
    wheel.tag = "MyCars";
    Touch(pickup, wheel);
    EXPECT_EQ(MedicSounds(), 1);
    EXPECT_EQ(At("/Audio").Get<SoundSource>()->LastClip(), "pickup");
    EXPECT_TRUE(At("/PowerUp").ActiveSelf());
}

TEST_F(PowerUpTest, WithoutARunningManagerForTheModeNothingHappens) {
    OpenMatch("DeathMatch", 2);
    PowerUpPickup& pickup = AddPowerUp();
    At("/PowerUp").SetActive(true);
    SceneObject& car = Taker("EnemyCars", 50);
    // The scene runs the "DeathMatch" manager, so each of these modes names one that is not
    // running here. The touch must then stop before healing, sound and hiding.
    for (const char* mode : {"Career", "FreeForAll"}) {
        CustomGameManager::Instance().battleMode = mode;
        Touch(pickup, car);
        EXPECT_EQ(Health(car).CurrentHealth, 50) << mode;
        EXPECT_TRUE(At("/PowerUp").ActiveSelf()) << mode;
    }
    EXPECT_EQ(MedicSounds(), 0);
}

class PowerUpsHandlerTest : public PowerUpTest {
  protected:
    // The power-up is looked up by path, so AddPowerUp has to come first. With zero points the
    // list stays empty, which is a case of its own below.
    PowerUpsHandler& AddHandler(int points) {
        SceneObject& o = GetScene().CreateObject("PowerUps");
        auto* handler = o.Add<PowerUpsHandler>();
        handler->powerUps.emplace_back(&At("/PowerUp"));
        for (int i = 0; i < points; ++i)
            handler->spawnPoints.emplace_back(&At("/Points/M" + std::to_string(i)));
        return *handler;
    }
    /// Runs frame by frame until the power-up shows; the game time then, or -1 after `limit` s.
    double TimeItShows(float limit) {
        const GameClock& clock = engine_->Clock();
        const double end = clock.Time() + limit;
        while (clock.Time() < end) {
            Run(1.0f / 60.0f);
            if (At("/PowerUp").ActiveSelf()) return clock.Time();
        }
        return -1.0;
    }
    // The power-up belongs 1.5 above its spawn point, not on it.
    bool AtOneOfThePoints(int points) {
        for (int i = 0; i < points; ++i) {
            const Vec3 above =
                At("/Points/M" + std::to_string(i)).placement.Position() + Vec3{0, 1.5f, 0};
            if (glm::length(At("/PowerUp").placement.Position() - above) < 1e-4f) return true;
        }
        return false;
    }
};

TEST_F(PowerUpsHandlerTest, FirstAppearsAfterAWholeNumberOfSecondsBelowTwenty) {
    std::set<int> seconds;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        OpenMatch("DeathMatch", 2);
        // Seeded after the match has opened and before the handler exists, so that the handler's
        // draw depends on this seed.
        Service<Random>().Seed(seed);
        AddPowerUp();
        AddHandler(1);
        const double start = engine_->Clock().Time();
        // The longest delay is 19 seconds; 21 leaves room for it and still ends the wait if
        // nothing appears.
        const double shown = TimeItShows(21.0f);
        ASSERT_GE(shown, 0.0) << "seed " << seed;
        const double after = shown - start;
        const double whole = std::round(after);
        // Appearance can be seen at frame ends only, about 0.017 s apart, so the time is close to
        // a whole second but not exactly on it.
        EXPECT_NEAR(after, whole, 0.05) << "seed " << seed;
        EXPECT_LE(whole, 19.0);
        seconds.insert(static_cast<int>(whole));
        EXPECT_TRUE(AtOneOfThePoints(1));
    }
    // Twelve seeds must give at least five different delays, which a fixed delay could not.
    EXPECT_GT(seconds.size(), 4u) << "the delay is drawn";
}

TEST_F(PowerUpsHandlerTest, ItMovesEveryFifteenSecondsAndATakenOneComesBack) {
    OpenMatch("DeathMatch", 2);
    PowerUpPickup& pickup = AddPowerUp();
    AddHandler(3);
    double last = TimeItShows(21.0f);
    ASSERT_GE(last, 0.0);
    std::set<float> places;
    for (int tick = 0; tick < 12; ++tick) {
        EXPECT_TRUE(AtOneOfThePoints(3)) << "tick " << tick;
        // The spawn points differ in x, so that one coordinate is enough to tell them apart.
        places.insert(At("/PowerUp").placement.Position().x);
        // A car at full health still takes the power-up, which hides it and makes the next
        // appearance measurable.
        Touch(pickup, Taker("MyCars", 100));
        EXPECT_FALSE(At("/PowerUp").ActiveSelf());
        const double next = TimeItShows(15.5f);
        ASSERT_GE(next, 0.0) << "tick " << tick;
        // Measured from the previous appearance and not from the taking. The tolerance is little
        // more than one frame.
        EXPECT_NEAR(next - last, 15.0, 0.02) << "a taken power-up waits for the next tick";
        last = next;
    }
    EXPECT_EQ(places.size(), 3u);
}

TEST_F(PowerUpsHandlerTest, WithOneSpawnPointItReturnsToTheSamePlace) {
    OpenMatch("DeathMatch", 2);
    AddPowerUp();
    AddHandler(1);
    ASSERT_GE(TimeItShows(21.0f), 0.0);
    const Vec3 first = At("/PowerUp").placement.Position();
    // Moved away by hand, so that being back at the first place proves the tick set the position
    // again, even though nobody took the power-up.
    At("/PowerUp").placement.SetPosition({5, 5, 5});
    Run(15.05f);
    EXPECT_EQ(At("/PowerUp").placement.Position(), first);
}

TEST_F(PowerUpsHandlerTest, WithoutSpawnPointsItSaysSoOnceAndPlacesNothing) {
    OpenMatch("DeathMatch", 2);
    AddPowerUp();
    AddHandler(0);
    // Long enough for the longest first delay and two more ticks, 19 + 15 + 15 = 49 s, so a
    // message repeated at each tick would be counted more than once.
    Run(50.0f);
    EXPECT_FALSE(At("/PowerUp").ActiveSelf());
    EXPECT_EQ(log_->CountWith({"at least one spawn point"}), 1);
}

class PickupAnimationTest : public PowerUpTest {
  protected:
    PowerUpPickup& Shown() {
        OpenMatch("DeathMatch", 2);
        PowerUpPickup& pickup = AddPowerUp();
        At("/PowerUp").SetActive(true);
        return pickup;
    }
};

TEST_F(PickupAnimationTest, ItBobsAndPulsesWithTheGameClock) {
    PowerUpPickup& pickup = Shown();
    pickup.SetAnimateRotation(false);
    Run(1.3f);
    const double t = engine_->Clock().Time();
    // Both animations follow one sine with a period of 5 s. At t = 1.25 the wave is 1, giving a
    // height of 1.5 and a scale of 1.5; at wave 0 they are at rest, 0.5 and 1.
    const double wave = std::sin(2.0 * std::numbers::pi * t / 5.0);
    const Placement& p = pickup.Owner().placement;
    EXPECT_NEAR(p.localPosition.y, 0.5 + wave, 1e-4);
    EXPECT_NEAR(p.localScale.x, 0.5 + (wave + 1.0) / 2.0, 1e-4);
    EXPECT_NEAR(p.localScale.y, p.localScale.x, 1e-6);
}

TEST_F(PickupAnimationTest, ZeroPeriodsHoldTheRestPositionAndScale) {
    PowerUpPickup& pickup = Shown();
    // A period of zero would be a division by zero in the wave, so it has to mean no movement.
    pickup.yOffsetCycleDuration = 0;
    pickup.scaleCycleDuration = 0;
    Run(1.3f);
    EXPECT_EQ(pickup.Owner().placement.localPosition, Vec3(0, 0.5f, 0));
    EXPECT_EQ(pickup.Owner().placement.localScale, Vec3(1.0f));
}

TEST_F(PickupAnimationTest, SpinsAboutItsOwnOrTheWorldsAxes) {
    for (auto type :
         {PowerUpPickup::RotationType::SelfAxis, PowerUpPickup::RotationType::WorldAxis}) {
        PowerUpPickup& pickup = Shown();
        pickup.SetAnimateScale(false);
        pickup.SetAnimateYOffset(false);
        pickup.rotationType = type;
        // A quarter turn in the one second that runs below.
        pickup.rotationSpeedsInDegreePerSecond = {0, 90, 0};
        // Lying on its side: its own y axis is the world's x axis.
        pickup.Owner().placement.localRotation = EulerDegrees({0, 0, -90});
        Run(1.0f);
        const Vec3 forward = pickup.Owner().placement.Forward();
        if (type == PowerUpPickup::RotationType::SelfAxis) {
            // The start rotation turns the pick-up's y axis onto world x, and a quarter turn about
            // that axis takes forward from +z to -y. About world y the same turn takes it to +x.
            // The tolerance of 0.03 allows about 14 degrees, far more than a frame's 1.5.
            EXPECT_NEAR(forward.y, -1.0f, 0.03f)
                << "a quarter turn about its own axis, which lies along world x";
        } else {
            EXPECT_NEAR(forward.x, 1.0f, 0.03f) << "a quarter turn about the world's up axis";
        }
    }
}

TEST_F(PickupAnimationTest, SwitchingAnAnimationOffPutsTheRestBack) {
    PowerUpPickup& pickup = Shown();
    pickup.rotationSpeedsInDegreePerSecond = {30, 60, 0};
    Run(1.3f);
    const Placement& p = pickup.Owner().placement;
    // Makes sure the animation has moved something, otherwise the checks for the rest state would
    // prove nothing.
    ASSERT_NE(p.localScale, Vec3(1.0f));
    // Each switch has to restore its own part at once, since no frame runs before the checks.
    pickup.SetAnimateRotation(false);
    pickup.SetAnimateScale(false);
    pickup.SetAnimateYOffset(false);
    EXPECT_FALSE(pickup.AnimateRotation());
    EXPECT_EQ(p.localRotation, kIdentityRotation);
    EXPECT_EQ(p.localScale, Vec3(1.0f));
    EXPECT_EQ(p.localPosition, Vec3(0, 0.5f, 0));
    Run(0.5f);
    EXPECT_EQ(p.localPosition, Vec3(0, 0.5f, 0)) << "and it stays at rest";
}

}  // namespace
}  // namespace wf::test
