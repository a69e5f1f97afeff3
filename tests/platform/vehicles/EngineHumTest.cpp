/*
 * Checks how the engine sound's rate and volume follow speed and load, how the skid's volume
 * follows tyre slip, and when the voices start and stop. The number tests call EngineHum directly,
 * without a scene, and build most expected values from its own fields, so these can be retuned
 * without touching the tests. The last test sends GameAudio to a silent output and counts the
 * mixer's voices while the car is shown, hidden and destroyed.
 */
#include <gtest/gtest.h>

#include "platform/audio/GameAudio.h"
#include "platform/audio/SilentAudioOutput.h"
#include "platform/vehicles/EngineHum.h"
#include "tests/support/WindowFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

class EngineHumTest : public WindowFixture {
  protected:
    /// The hum alone: without a car beside it, it idles.
    void OpenHum() {
        Open({{"objects", {{{"name", "Car"}, {"components", {{{"type", "EngineHum"}}}}}}}});
    }
    // GameAudio is handed a pointer to this member, which dies with the fixture, so a test that
    // sets it as the output has to set the output back to null before it ends.
    SilentAudioOutput audio_;
};

TEST(EngineHumRate, RisesWithSpeedEitherWayUpToTheTopRate) {
    EngineHum hum;
    struct Case {
        float speed;
        float rate;
    };
    // At 11 of 22 m/s the rate is midway between idle and top, forwards or backwards; 60 m/s is
    // held at the top rate.
    for (const Case& c : {Case{0, hum.idleRate}, Case{11, (hum.idleRate + hum.topRate) / 2},
                          Case{-11, (hum.idleRate + hum.topRate) / 2}, Case{22, hum.topRate},
                          Case{60, hum.topRate}}) {
        EXPECT_FLOAT_EQ(hum.RateAt(c.speed, 22.0f), c.rate) << c.speed << " m/s";
    }
    EXPECT_FLOAT_EQ(hum.RateAt(5.0f, 0.0f), hum.idleRate) << "a car without a top speed idles";
}

TEST(EngineHumLoad, IsThrottleAgainstWhatHoldsTheCarBack) {
    struct Case {
        const char* what;
        float throttle;
        float speed;
        float load;
    };
    // Speed eases the load only in the direction of the throttle: full throttle at 11 of 22 m/s
    // leaves 0.5, but rolling backwards at 5 m/s against it still gives 1, not more. Without
    // throttle the load is 0 at any speed listed.
    for (const Case& c :
         {Case{"idling", 0, 0, 0}, Case{"pinned at full throttle", 1, 0, 1},
          Case{"halfway to top speed", 1, 11, 0.5f}, Case{"at top speed", 1, 22, 0},
          Case{"past top speed", 1, 30, 0}, Case{"half throttle standing", 0.5f, 0, 0.5f},
          Case{"reversing from a standstill", -1, 0, 1}, Case{"reversing halfway", -1, -11, 0.5f},
          Case{"throttle against a backwards roll", 1, -5, 1}, Case{"coasting fast", 0, 20, 0}}) {
        EXPECT_FLOAT_EQ(EngineHum::LoadAt(c.throttle, c.speed, 22.0f), c.load) << c.what;
    }
    EXPECT_FLOAT_EQ(EngineHum::LoadAt(0.7f, 5.0f, 0.0f), 0.7f) << "no top speed to reach";
}

TEST(EngineHumLoad, RaisesPitchALittleAndVolumeToFull) {
    EngineHum hum;
    struct Case {
        float speed;
        float load;
        float rate;
        float volume;
    };
    const float half = (hum.idleRate + hum.topRate) / 2;
    // Load adds its share of loadRate to the rate and lifts the volume from the idleVolume share
    // towards full. With an idleVolume of 0.4, for example, a load of 0.5 would give 0.7 of the
    // volume. The last row shows a load of 3 counting as 1.
    for (const Case& c : {Case{0, 0, hum.idleRate, hum.volume * hum.idleVolume},
                          Case{0, 1, hum.idleRate + hum.loadRate, hum.volume},
                          Case{11, 0.5f, half + hum.loadRate / 2,
                               hum.volume * (hum.idleVolume + (1 - hum.idleVolume) / 2)},
                          Case{22, 0, hum.topRate, hum.volume * hum.idleVolume},
                          Case{0, 3, hum.idleRate + hum.loadRate, hum.volume}}) {
        EXPECT_FLOAT_EQ(hum.RateAt(c.speed, 22.0f, c.load), c.rate) << c.speed << " " << c.load;
        EXPECT_FLOAT_EQ(hum.VolumeAt(c.load), c.volume) << c.load;
    }
}

TEST(EngineHumSkid, IsAsLoudAsTheTyresSlide) {
    EngineHum hum;
    for (float slip : {0.0f, 0.25f, 1.0f})
        EXPECT_FLOAT_EQ(hum.SkidVolumeAt(slip), hum.skidVolume * slip) << slip;
    EXPECT_FLOAT_EQ(hum.SkidVolumeAt(2.0f), hum.skidVolume);
    EXPECT_FLOAT_EQ(hum.SkidVolumeAt(-1.0f), 0.0f);
}

TEST_F(EngineHumTest, LoopsWhileTheCarIsShownAndStopsWhenItGoes) {
    // Set before the scene opens, so that the voices the hum starts are counted in this mixer.
    Service<GameAudio>().SetOutput(&audio_);
    OpenHum();
    Run(0.2f);
    EXPECT_EQ(audio_.Mixer().VoiceCount(), 2) << "the engine note and the tyres' skid";
    At("/Car").SetActive(false);
    Run(0.1f);  // a stopped voice fades out before it frees its slot
    EXPECT_EQ(audio_.Mixer().VoiceCount(), 0) << "hidden: the voice stops";
    At("/Car").SetActive(true);
    // No time is run before this check: showing the car has to start both voices at once, unlike
    // stopping them, which takes a fade.
    EXPECT_EQ(audio_.Mixer().VoiceCount(), 2);
    GetScene().Destroy(At("/Car"));
    Run(0.1f);
    EXPECT_EQ(audio_.Mixer().VoiceCount(), 0) << "destroyed: the voice goes with it";
    Service<GameAudio>().SetOutput(nullptr);
}

}  // namespace
}  // namespace wf::test
