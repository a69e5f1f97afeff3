/*
 * Feeds a ParticleSystem lists of effects with hand-set ages and inspects the particles it holds
 * after each update. The tests own the clock: an update gets the full list of live effects, and
 * each effect's age says how far its emitter has come. RunStill gives the reference run for an
 * emitter that stands still, and SameParticles compares two results whatever their order. On these
 * rest the checks for repeatable, moving, short-lived, forgotten and far too many emitters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/render/ParticleSystem.h"

namespace wf {
namespace {

EffectDraw Effect(EffectKind kind, std::uint64_t id, float age, Vec3 position = {}) {
    EffectDraw e;
    e.kind = kind;
    e.id = id;
    e.age = age;
    e.position = position;
    return e;
}

// Runs one emitter from age 0 to `until` in steps of dt, staying put.
std::vector<Particle> RunStill(EffectKind kind, std::uint64_t id, float until, float dt) {
    ParticleSystem system;
    // Stops short of `until`. With 0.3 and a step of 0.3 it runs once, at age 0; with `until` at 0
    // it does not run at all, and the update below is the only one.
    for (float age = 0.0f; age < until; age += dt) system.Update({Effect(kind, id, age)});
    // Lands on the exact age, so runs with different steps end at the same moment despite the
    // rounding in the sum.
    system.Update({Effect(kind, id, until)});
    return system.Particles();
}

// Takes copies because it sorts them. Only place and size are compared, not colour.
bool SameParticles(std::vector<Particle> a, std::vector<Particle> b) {
    // The order in storage is no part of the comparison, so both lists are sorted by x, y and z
    // before they are paired.
    auto order = [](const Particle& x, const Particle& y) {
        return std::tie(x.position.x, x.position.y, x.position.z) <
               std::tie(y.position.x, y.position.y, y.position.z);
    };
    std::sort(a.begin(), a.end(), order);
    std::sort(b.begin(), b.end(), order);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (glm::length(a[i].position - b[i].position) > 1e-4f ||
            std::abs(a[i].size - b[i].size) > 1e-4f)
            return false;
    }
    return true;
}

TEST(ParticleSystem, StandingEmitterDependsOnlyOnIdAndAge) {
    for (EffectKind kind :
         {EffectKind::SmallFire, EffectKind::LargeFire, EffectKind::Sparks, EffectKind::Impact}) {
        // The same 0.3 s once in sixtieths and once in a single leap. Equal results mean the frame
        // rate has no say in how an effect looks.
        const std::vector<Particle> stepped = RunStill(kind, 42, 0.3f, 1.0f / 60.0f);
        const std::vector<Particle> jumped = RunStill(kind, 42, 0.3f, 0.3f);
        ASSERT_FALSE(stepped.empty()) << static_cast<int>(kind);
        EXPECT_TRUE(SameParticles(stepped, jumped)) << static_cast<int>(kind);
        EXPECT_FALSE(SameParticles(stepped, RunStill(kind, 43, 0.3f, 0.3f)))
            << "another id looks different";
    }
}

TEST(ParticleSystem, FirstSeenMidwayLooksAsIfItHadAlwaysBurned) {
    ParticleSystem late;
    // This system never sees ages 0 to 12, so it has to work out for itself which particles are
    // alive at 12. The reference run gets there in half-second steps.
    late.Update({Effect(EffectKind::LargeFire, 7, 12.0f)});
    EXPECT_TRUE(SameParticles(late.Particles(), RunStill(EffectKind::LargeFire, 7, 12.0f, 0.5f)));
}

TEST(ParticleSystem, MovingEmitterLeavesOlderSmokeBehind) {
    ParticleSystem system;
    const float dt = 1.0f / 30.0f;
    // Ends at age 2 with the emitter at x = 20. The emitter was below x = 5 only in its first half
    // second, so particles found there have stayed near where they were born.
    for (int frame = 0; frame <= 60; ++frame) {
        const float age = frame * dt;
        system.Update(
            {Effect(EffectKind::SmallFire, 9, age, {age * 10.0f, 0, 0})});  // drives along +x
    }
    float minX = 1e9f, maxX = -1e9f;
    for (const Particle& p : system.Particles()) {
        minX = std::min(minX, p.position.x);
        maxX = std::max(maxX, p.position.x);
    }
    EXPECT_LT(minX, 5.0f);   // born while the emitter was well back down the road
    EXPECT_GT(maxX, 18.0f);  // and fresh flames where it is now
}

TEST(ParticleSystem, BurstsEmitOnceAndFadeAway) {
    struct Case {
        EffectKind kind;
        float goneBy;
    };
    for (const Case c : {Case{EffectKind::MuzzleFlash, 0.2f}, Case{EffectKind::Impact, 1.2f},
                         Case{EffectKind::Sparks, 1.0f}}) {
        ParticleSystem system;
        system.Update({Effect(c.kind, 1, 0.0f)});
        const std::size_t born = system.Particles().size();
        EXPECT_GT(born, 0u);
        // Early enough that nothing has died yet, so an equal count also means nothing was born.
        system.Update({Effect(c.kind, 1, 0.05f)});
        EXPECT_EQ(system.Particles().size(), born) << "a burst does not keep emitting";
        system.Update({Effect(c.kind, 1, c.goneBy)});
        EXPECT_TRUE(system.Particles().empty()) << static_cast<int>(c.kind);
    }
}

TEST(ParticleSystem, SparksFallAndFlamesRise) {
    const std::vector<Particle> sparks = RunStill(EffectKind::Sparks, 5, 0.6f, 0.6f);
    const std::vector<Particle> flames = RunStill(EffectKind::SmallFire, 5, 0.6f, 0.6f);
    float sparkY = 0, flameY = 0;
    // Sums each particle's share of the mean height. An empty list leaves 0, which fails both
    // checks below, so no separate check for emptiness is needed.
    for (const Particle& p : sparks) sparkY += p.position.y / static_cast<float>(sparks.size());
    for (const Particle& p : flames) flameY += p.position.y / static_cast<float>(flames.size());
    // The emitter stands at the origin, so 0 is its own height.
    EXPECT_LT(sparkY, 0.0f);
    EXPECT_GT(flameY, 0.2f);
}

TEST(ParticleSystem, GlowAddsLightWhileSmokeCovers) {
    bool sawSmoke = false, sawGlow = false;
    for (const Particle& p : RunStill(EffectKind::LargeFire, 3, 5.0f, 5.0f)) {
        if (p.color.a > 0.01f) sawSmoke = true;
        // Alpha of exactly 0 hides nothing behind the particle, so its colour can only add; smoke
        // is told by an alpha above 0.
        if (p.color.a == 0.0f && p.color.r > p.color.b) sawGlow = true;  // orange, additive
        EXPECT_GE(p.color.a, 0.0f);
        EXPECT_LE(p.color.a, 1.0f);
    }
    EXPECT_TRUE(sawSmoke);
    EXPECT_TRUE(sawGlow);
}

TEST(ParticleSystem, ForgetsAbsentEmittersAndRestartsWhenAgeGoesBack) {
    ParticleSystem system;
    system.Update({Effect(EffectKind::Sparks, 1, 0.0f), Effect(EffectKind::SmallFire, 2, 3.0f)});
    EXPECT_EQ(system.EmitterCount(), 2u);
    // Leaving an effect out of the list is the only sign that it ended; there is no call to remove
    // one.
    system.Update({Effect(EffectKind::SmallFire, 2, 3.1f)});
    EXPECT_EQ(system.EmitterCount(), 1u);
    system.Update({});
    EXPECT_EQ(system.EmitterCount(), 0u);
    EXPECT_TRUE(system.Particles().empty());

    system.Update({Effect(EffectKind::Sparks, 1, 0.5f)});
    // The age falls from 0.5 to 0, which must start the burst afresh. The comparison with a new
    // run at age 0 shows that no particle of the first firing is left.
    system.Update({Effect(EffectKind::Sparks, 1, 0.0f)});  // the same emitter fired again
    EXPECT_GT(system.Particles().size(), 0u);
    EXPECT_TRUE(SameParticles(system.Particles(), RunStill(EffectKind::Sparks, 1, 0.0f, 1.0f)));
}

TEST(ParticleSystem, BadInputIsIgnoredAndTheTotalIsBounded) {
    ParticleSystem system;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Catching up particle by particle from age 0 would never reach 1e30, so it is part of the
    // check that the update returns at all.
    std::vector<EffectDraw> effects{Effect(EffectKind::LargeFire, 1, nan),
                                    Effect(EffectKind::LargeFire, 2, -3.0f),
                                    Effect(EffectKind::LargeFire, 3, 1e30f)};
    system.Update(effects);
    EXPECT_LE(system.Particles().size(), ParticleSystem::kMaxParticles);

    std::vector<EffectDraw> many;
    for (std::uint64_t id = 0; id < 400; ++id)
        many.push_back(Effect(EffectKind::LargeFire, id, 10.0f));
    system.Update(many);
    // Equal, not just at most: the 400 fires have to ask for more than the limit, or the test
    // would not show that it holds. A higher limit may need more fires here.
    EXPECT_EQ(system.Particles().size(), ParticleSystem::kMaxParticles);
}

}  // namespace
}  // namespace wf
