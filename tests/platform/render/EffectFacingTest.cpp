/*
 * Checks which way effects point and throw their particles, from the bare rotation up to a placed
 * emitter. Facing turns forward, +z, onto a surface normal; Throw picks the direction for a kind
 * of effect; ParticleSystem moves the particles along it. PlayAt joins these in a scene by
 * placing, turning and starting an emitter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/ParticleSystem.h"
#include "platform/visual/EffectEmitter.h"
#include "tests/support/EngineFixture.h"

namespace wf {
namespace {

TEST(EffectFacing, ForwardTurnsOntoAnyNormal) {
    // Includes -z, straight against the forward axis, where the cross product with it is zero and
    // gives no axis to turn about. The last two normals are not of unit length.
    for (const Vec3 normal : {Vec3{0, 0, 1}, Vec3{0, 0, -1}, Vec3{1, 0, 0}, Vec3{0, 1, 0},
                              Vec3{0, -1, 0}, Vec3{3, 4, 0}, Vec3{-1, 2, -2}}) {
        const Quat facing = EffectEmitter::Facing(normal);
        const Vec3 forward = facing * Vec3{0, 0, 1};
        const Vec3 want = glm::normalize(normal);
        EXPECT_NEAR(glm::length(forward - want), 0.0f, 1e-4f)
            << normal.x << " " << normal.y << " " << normal.z;
        EXPECT_NEAR(glm::length(facing), 1.0f, 1e-4f) << "a pure rotation";
    }
    const Quat none = EffectEmitter::Facing(Vec3{0.0f});
    EXPECT_EQ(none, kIdentityRotation) << "no normal, no turn";
    // A NaN in the normal counts as having none, so it cannot spread into the rotation.
    EXPECT_EQ(EffectEmitter::Facing(Vec3{NAN, 0, 1}), kIdentityRotation);
}

TEST(EffectFacing, ImpactsAndFlashesThrowAlongTheirForwardFiresRise) {
    const Quat sideways = EffectEmitter::Facing(Vec3{1, 0, 0});
    for (const int kind : {EffectEmitter::kImpact, EffectEmitter::kMuzzleFlash}) {
        const Vec3 thrown = EffectEmitter::Throw(kind, sideways);
        EXPECT_NEAR(thrown.x, 1.0f, 1e-4f) << kind;
    }
    for (const int kind :
         {EffectEmitter::kSmallFire, EffectEmitter::kLargeFire, EffectEmitter::kSparks}) {
        const Vec3 thrown = EffectEmitter::Throw(kind, sideways);
        EXPECT_NEAR(thrown.y, 1.0f, 1e-4f) << kind;
    }
}

// Where an impact's particles are on average 0.1 s after it started, over many emitters so
// that their random spread cancels out.
Vec3 MeanOffset(const Vec3& facing) {
    ParticleSystem system;
    std::vector<EffectDraw> effects;
    for (std::uint64_t id = 1; id <= 60; ++id) {
        EffectDraw effect;
        effect.kind = EffectKind::Impact;
        effect.id = id;
        effect.facing = facing;
        effects.push_back(effect);
    }
    // Seven updates take the age from 0 to 0.1 s in steps of a sixtieth, the way a running game
    // would.
    for (int frame = 0; frame <= 6; ++frame) {
        for (EffectDraw& e : effects) e.age = static_cast<float>(frame) / 60.0f;
        system.Update(effects);
    }
    Vec3 sum{0.0f};
    for (const Particle& p : system.Particles()) sum += p.position;
    // Needs living particles at this age: with none, the division gives NaN and the comparisons in
    // the test fail.
    return sum / static_cast<float>(system.Particles().size());
}

TEST(EffectFacing, AnImpactFacingAWallThrowsItsBurstOffTheWall) {
    const Vec3 rising = MeanOffset({0, 1, 0});
    const Vec3 offWall = MeanOffset({1, 0, 0});
    EXPECT_LT(std::abs(rising.x), 0.015f) << "rising, nothing leans sideways";
    EXPECT_GT(offWall.x, 0.03f) << "facing +x the burst flies off towards +x";
    EXPECT_LT(offWall.y, rising.y) << "and no longer up";
}

class EffectPlacement : public test::EngineFixture {};

TEST_F(EffectPlacement, PlayAtPutsTheEffectOnThePointFacingTheNormalAndStartsIt) {
    // The parent is moved 5 along x, so a point wrongly taken as local would end up at x = 6
    // instead of 1.
    Open({{"objects",
           {{{"name", "Holder"},
             {"position", {5.0, 0.0, 0.0}},
             {"children",
              {{{"name", "Hit"},
                {"components",
                 {{{"type", "EffectEmitter"}, {"kind", 3}, {"burstSeconds", 0.3}}}}}}}}}}});
    Run(0.5f);
    EffectEmitter& effect = *At("/Holder/Hit").Get<EffectEmitter>();
    const double now = engine_->Clock().Time();
    EXPECT_FALSE(effect.Running(now)) << "a burst waits for Play";
    effect.PlayAt({1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, -2.0f});
    const Placement& at = effect.Owner().placement;
    EXPECT_NEAR(glm::length(at.Position() - Vec3{1.0f, 2.0f, 3.0f}), 0.0f, 1e-4f)
        << "a world point, whatever the parent";
    // The normal given has length 2; only its direction counts.
    EXPECT_NEAR(at.Forward().z, -1.0f, 1e-4f);
    EXPECT_TRUE(effect.Running(now));
    // 0.4 s is longer than the burst of 0.3 s, so it has ended by itself.
    Run(0.4f);
    EXPECT_FALSE(effect.Running(engine_->Clock().Time()));
}

}  // namespace
}  // namespace wf
