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
    SilentAudioOutput audio_;
};

TEST(EngineHumRate, RisesWithSpeedEitherWayUpToTheTopRate) {
    EngineHum hum;
    struct Case {
        float speed;
        float rate;
    };
    for (const Case& c : {Case{0, hum.idleRate}, Case{11, (hum.idleRate + hum.topRate) / 2},
                          Case{-11, (hum.idleRate + hum.topRate) / 2}, Case{22, hum.topRate},
                          Case{60, hum.topRate}}) {
        EXPECT_FLOAT_EQ(hum.RateAt(c.speed, 22.0f), c.rate) << c.speed << " m/s";
    }
    EXPECT_FLOAT_EQ(hum.RateAt(5.0f, 0.0f), hum.idleRate) << "a car without a top speed idles";
}

TEST_F(EngineHumTest, LoopsWhileTheCarIsShownAndStopsWhenItGoes) {
    Service<GameAudio>().SetOutput(&audio_);
    OpenHum();
    Run(0.2f);
    EXPECT_EQ(audio_.Mixer().VoiceCount(), 1);
    At("/Car").SetActive(false);
    Run(0.1f);  // a stopped voice fades out before it frees its slot
    EXPECT_EQ(audio_.Mixer().VoiceCount(), 0) << "hidden: the voice stops";
    At("/Car").SetActive(true);
    EXPECT_EQ(audio_.Mixer().VoiceCount(), 1);
    GetScene().Destroy(At("/Car"));
    Run(0.1f);
    EXPECT_EQ(audio_.Mixer().VoiceCount(), 0) << "destroyed: the voice goes with it";
    Service<GameAudio>().SetOutput(nullptr);
}

}  // namespace
}  // namespace wf::test
