/*
 * Fires the gun of the Explosions component at a box a measured distance away and checks what
 * follows from a shot: damage, impact effect, push, laser and sound. OpenRange builds the scene
 * and runs it briefly; Fire then acts at once, while the push, the laser's hide and the end of the
 * sound need game time to pass. The pick-up tests hand trigger contacts straight to the collector,
 * and the last test drives EnemyHealth by itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "career/GameManager.h"
#include "combat/EnemyHealth.h"
#include "combat/Explosions.h"
#include "combat/WeaponCollector.h"
#include "platform/audio/GameAudio.h"
#include "platform/audio/SilentAudioOutput.h"
#include "platform/ui/LineWidget.h"
#include "platform/ui/Slider.h"
#include "tests/support/CombatFixture.h"

namespace wf::test {
namespace {

class WeaponTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Registered as scene set-up because the "@Wreck" and "@Impact" references need their
        // templates in each scene that is opened, and some tests open the range more than once.
        engine_->AddSceneSetup([this](Scene& s) {
            const SceneLoader& loader = engine_->Loader();
            loader.LoadTemplateJson(
                s, "Wreck", {{"name", "Wreck"}, {"components", {{{"type", "MeshHolder"}}}}});
            loader.LoadTemplateJson(
                s, "Impact",
                {{"name", "Impact"},
                 {"components",
                  {{{"type", "EffectEmitter"}, {"kind", 3}, {"burstSeconds", 0.4}}}}});
        });
        CustomGameManager::Instance().sceneName = "GamePlay";
    }

    /// A target box 2 m wide whose near face stands `face` metres in front of the muzzle;
    /// with a body and car health unless it is a plain wall.
    static json Target(float face, bool car) {
        json components = {{{"type", "BoxCollider"}, {"size", {2.0, 2.0, 2.0}}}};
        if (car) {
            components.push_back({{"type", "PhysicalBody"}, {"mass", 1.0}});
            components.push_back(
                {{"type", "HealthPlayer"}, {"StartingHealth", 100}, {"destroyedCar", "@Wreck"}});
        }
        // The box is 2 m deep, so its centre lies 1 m behind the near face: a face of 5 puts the
        // centre at z = 6 and the box from 5 to 7.
        return {
            {"name", "Target"}, {"position", {0.0, 1.0, face + 1.0}}, {"components", components}};
    }

    void OpenRange(float face, bool car = true) {
        // The gun stands at z = -0.5 and its muzzle 0.5 ahead of it, which puts the muzzle at
        // world z = 0. The face distance of a target is therefore also its distance from the
        // muzzle.
        json gun = {{"name", "Gun"},
                    {"position", {0.0, 1.0, -0.5}},
                    {"components",
                     {{{"type", "Explosions"}, {"Bullet", "@Impact"}, {"laserLineNew", "/Laser"}}}},
                    {"children",
                     {{{"name", "Mount"}},
                      {{"name", "Muzzle"}, {"position", {0.0, 0.0, 0.5}}},
                      {{"name", "Flash"},
                       {"components",
                        {{{"type", "EffectEmitter"}, {"kind", 2}, {"burstSeconds", 0.1}}}}}}}};
        // The ground's top is at y = 0, exactly where the target's underside is, so a target with
        // a body rests on it and stays level with the muzzle. It reaches to z = 200, past the
        // farthest target.
        Open({{"objects",
               {{{"name", "Ground"},
                 {"position", {0.0, -0.5, 0.0}},
                 {"components", {{{"type", "BoxCollider"}, {"size", {50.0, 1.0, 400.0}}}}}},
                gun,
                {{"name", "Laser"}, {"active", false}, {"components", {{{"type", "LineWidget"}}}}},
                {{"name", "Manager"}, {"components", {{{"type", "GameManager"}}}}},
                Target(face, car)}}});
        Run(2.0f / 60.0f);
    }
    Explosions& Gun() { return *At("/Gun").Get<Explosions>(); }
    bool LaserOn() { return At("/Laser").ActiveSelf(); }
    // Looks through the scene's roots for objects with the template's name. An impact placed under
    // a parent would not be counted.
    std::vector<SceneObject*> Impacts() {
        std::vector<SceneObject*> found;
        for (SceneObject* root : GetScene().Roots())
            if (root->name == "Impact") found.push_back(root);
        return found;
    }
};

TEST_F(WeaponTest, TheRayReachesOneHundredMetres) {
    struct Case {
        float face;
        bool hit;
    };
    // The distances bracket the reach of 100 m. The box at 99 extends beyond it to 101, but its
    // near face is within reach, and that is what counts.
    for (const Case c : {Case{5.0f, true}, Case{99.0f, true}, Case{100.5f, false}}) {
        OpenRange(c.face);
        Gun().Fire();
        HealthPlayer& target = *At("/Target").Get<HealthPlayer>();
        // One hit costs 10 points, from 100 to 90; a miss leaves the health untouched.
        EXPECT_EQ(target.CurrentHealth, c.hit ? 90 : 100) << c.face;
        EXPECT_EQ(Impacts().size(), c.hit ? 1u : 0u) << c.face;
        EXPECT_TRUE(LaserOn()) << "a miss flashes the laser too";
    }
}

TEST_F(WeaponTest, TheImpactSitsOnTheHitFacingAwayFromTheSurface) {
    OpenRange(20.0f);
    Gun().Fire();
    ASSERT_EQ(Impacts().size(), 1u);
    const SceneObject& impact = *Impacts()[0];
    EXPECT_NEAR(impact.placement.Position().z, 20.0f, 0.05f);
    EXPECT_NEAR(impact.placement.Position().y, 1.0f, 0.05f);
    const Vec3 forward = impact.placement.Forward();
    EXPECT_NEAR(forward.z, -1.0f, 1e-3f) << "back towards the gun, along the face's normal";
    EXPECT_TRUE(impact.Get<EffectEmitter>()->Running(engine_->Clock().Time()));
    const LineWidget& laser = *At("/Laser").Get<LineWidget>();
    EXPECT_NEAR(laser.from.z, 0.0f, 1e-3f) << "from the muzzle";
    EXPECT_NEAR(laser.to.z, 20.0f, 0.05f) << "to the hit";
}

TEST_F(WeaponTest, TenHitsDestroyACarOfOneHundredAsThePlayersTakeDown) {
    OpenRange(10.0f);
    // Nine hits of 10 leave 10 points, and the tenth brings the car to zero. All are fired without
    // a frame between them, so the gun has no waiting time between shots.
    for (int i = 0; i < 9; ++i) Gun().Fire();
    EXPECT_EQ(At("/Target").Get<HealthPlayer>()->CurrentHealth, 10);
    Gun().Fire();
    EXPECT_TRUE(At("/Target").IsDestroying());
    // Lets the destruction run through before the saved take-down count is read.
    Run(1.0f / 60.0f);
    EXPECT_EQ(Service<SavedStore>().GetInt("TakeDown"), 1);
}

TEST_F(WeaponTest, AHitBodyIsPushedIntoTheSurfaceAndAWallIsNot) {
    OpenRange(10.0f);
    Gun().Fire();
    EXPECT_TRUE(Logged("get rigibody of car"));
    // The force acts during the next physics step: 1000 N for 1/60 s on 1 kg gives about 16.7 m/s.
    // The threshold of 5 leaves room for friction and other losses.
    engine_->Frame(1.0f / 60.0f);
    EXPECT_GT(At("/Target").Get<PhysicalBody>()->Velocity().z, 5.0f)
        << "1000 N for one step on 1 kg, away from the gun";

    // Without this the log line from the first range would still be found after the shot at the
    // wall.
    log_->Clear();
    OpenRange(10.0f, false);
    Gun().Fire();
    EXPECT_EQ(Impacts().size(), 1u) << "a wall still shows the impact";
    EXPECT_FALSE(Logged("get rigibody of car"));
}

TEST_F(WeaponTest, TheLaserGoesOutATenthOfASecondAfterEachShotInGameTime) {
    OpenRange(10.0f);
    Gun().Fire();
    // With the first shot at 0, its hide is due at 0.10 and the second shot's at 0.15. At 0.11 the
    // first hide has already darkened the laser, because a new shot does not put off an earlier
    // hide.
    Run(0.05f);
    Gun().Fire();
    EXPECT_TRUE(LaserOn());
    Run(0.06f);
    EXPECT_FALSE(LaserOn()) << "the first shot's hide";
    Gun().Fire();
    // The third shot was fired at 0.11, so its hide is due at 0.21. The pause adds nothing to game
    // time, and the later 0.12 seconds lead to 0.23, past all the hides.
    engine_->Clock().SetTimeScale(0.0f);
    Run(0.5f);
    EXPECT_TRUE(LaserOn()) << "paused, the hide waits";
    engine_->Clock().SetTimeScale(1.0f);
    Run(0.12f);
    EXPECT_FALSE(LaserOn());
}

TEST_F(WeaponTest, EachShotZapsOnce) {
    SilentAudioOutput audio;
    // Set before the range opens, so the shots below are mixed where the test can count their
    // voices.
    Service<GameAudio>().SetOutput(&audio);
    OpenRange(10.0f);
    Gun().Fire();
    EXPECT_EQ(audio.Mixer().VoiceCount(), 1);
    Gun().Fire();
    EXPECT_EQ(audio.Mixer().VoiceCount(), 2) << "a second shot over the first";
    Run(1.0f);
    EXPECT_EQ(audio.Mixer().VoiceCount(), 0) << "the zaps end";
    // The output is a local variable, so the audio service must let go of its address before the
    // test returns.
    Service<GameAudio>().SetOutput(nullptr);
}

TEST_F(WeaponTest, TheFireButtonFiresTheLastWeaponAndNothingBeforeOne) {
    Open({{"objects", {{{"name", "Manager"}, {"components", {{{"type", "GameManager"}}}}}}}});
    // A static pointer outlives a scene and may still name a gun from an earlier test, so it is
    // cleared to create the state before any weapon.
    Explosions::exp_ins = nullptr;
    GameManager::instance->shot();  // no weapon has run: nothing happens
    OpenRange(10.0f);
    // The flash may already have started when the scene opened. Noting its start and waiting 0.2
    // seconds makes a restart by the shot show as a later time.
    const double before = At("/Gun/Flash").Get<EffectEmitter>()->StartedAt();
    Run(0.2f);
    GameManager::instance->shot();
    EXPECT_EQ(At("/Target").Get<HealthPlayer>()->CurrentHealth, 90);
    EXPECT_GT(At("/Gun/Flash").Get<EffectEmitter>()->StartedAt(), before) << "the muzzle flashes";
}

class WeaponPickupTest : public GameFixture {
  protected:
    // The pick-up starts at x = 0 and its two places are at 10 and 20, so x alone tells whether it
    // moved and where to.
    void OpenPickup() {
        Open({{"objects",
               {{{"name", "Places"},
                 {"children",
                  {{{"name", "A"}, {"position", {10.0, 0.0, 0.0}}},
                   {{"name", "B"}, {"position", {20.0, 0.0, 0.0}}}}}},
                {{"name", "Pickup"},
                 {"components",
                  {{{"type", "WeaponCollector"},
                    {"SpawnPointWeapon", {"/Places/A", "/Places/B"}},
                    {"source", "/Pickup/Sound"}}}},
                 {"children",
                  {{{"name", "Sound"},
                    {"components", {{{"type", "SoundSource"}, {"clip", "pickup"}}}}}}}},
                {{"name", "Car"}}}}});
    }
    // Retags the one car and delivers the contact directly, so no physics or colliders are needed
    // and one call is exactly one entry.
    void Enter(const char* tag) {
        SceneObject& car = At("/Car");
        car.tag = tag;
        LifecycleDriver::DeliverTrigger(*At("/Pickup").Get<WeaponCollector>(),
                                        TriggerContact{&car, &car});
    }
};

TEST_F(WeaponPickupTest, OnlyACarTaggedPlayerTakesItAndOnlyTakingItIsHeard) {
    OpenPickup();
    const SoundSource& sound = *At("/Pickup/Sound").Get<SoundSource>();
    Enter("EnemyCars");
    Enter("MyCars");
    EXPECT_EQ(At("/Pickup").placement.Position().x, 0.0f);
    EXPECT_EQ(sound.PlayCount(), 0) << "a car that leaves the pick-up makes no pick-up sound";
    std::vector<float> places;
    // With even, independent draws, twelve takes miss one of the two places about once in 2048
    // runs, so both are expected below.
    for (int i = 0; i < 12; ++i) {
        Enter("Player");
        places.push_back(At("/Pickup").placement.Position().x);
        EXPECT_EQ(sound.PlayCount(), i + 1) << "each take is heard";
    }
    for (float x : places) EXPECT_TRUE(x == 10.0f || x == 20.0f) << x;
    EXPECT_NE(std::count(places.begin(), places.end(), 10.0f), 0);
    EXPECT_NE(std::count(places.begin(), places.end(), 20.0f), 0);
    Enter("EnemyCars");
    EXPECT_EQ(sound.PlayCount(), 12);
}

TEST_F(GameFixture, EnemyHealthCountsDamageUpOnItsSliderAndNeverGoesBelowZero) {
    Open({{"objects",
           {{{"name", "Enemy"},
             {"components",
              {{{"type", "EnemyHealth"},
                {"StartingHealth", 5},
                {"EnemyHealthBar", "Bar"},
                {"Speed", "Text"}}}},
             {"children",
              {{{"name", "Bar"}, {"components", {{{"type", "Slider"}}}}},
               {{"name", "Text"}, {"components", {{{"type", "TextWidget"}}}}}}}}}}});
    Run(1.0f / 60.0f);
    EnemyHealth& health = *At("/Enemy").Get<EnemyHealth>();
    Slider& bar = *At("/Enemy/Bar").Get<Slider>();
    EXPECT_EQ(health.CurrentHealth, 5);
    EXPECT_EQ(bar.maxValue, 5.0f);
    // The damage loses its fraction: 2.9 counts as 2, so health goes from 5 to 3 and the bar,
    // which shows damage taken and not health left, stands at 2.
    health.ApplyDamageEnemy(2.9f);
    EXPECT_EQ(health.CurrentHealth, 3);
    EXPECT_EQ(bar.value, 2.0f);
    // 7.6 counts as 7, more than the 3 points left, so health stops at 0 instead of -4. The text
    // and the log still give the full 7 of this hit.
    health.ApplyDamageEnemy(7.6f);
    EXPECT_EQ(health.CurrentHealth, 0);
    EXPECT_TRUE(Logged("EnemyDamage :7"));
    EXPECT_EQ(At("/Enemy/Text").Get<TextWidget>()->text, "Damage :7");
    EXPECT_EQ(bar.value, 5.0f) << "the slider stops at its maximum";
    // Reaching zero does not by itself remove an enemy that has this component.
    EXPECT_FALSE(At("/Enemy").IsDestroying());
}

}  // namespace
}  // namespace wf::test
