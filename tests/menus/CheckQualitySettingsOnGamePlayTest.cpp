/*
 * Checks that an arena's sound and music objects end up shown or hidden according to the integers
 * stored under "Sound" and "Music", whatever state the scene saved them in. The test fills the
 * store, opens a fresh arena and then reads each object's own active flag.
 */
#include "menus/CheckQualitySettingsOnGamePlay.h"

#include <gtest/gtest.h>

#include "tests/support/MatchFlowFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

class CheckQualitySettingsOnGamePlayTest : public MatchFlowFixture {
  protected:
    /// An arena's sound and music objects, shown or hidden as the scene was saved.
    void OpenArena(bool startShown) {
        Open({{"objects",
               {{{"name", "Arena"},
                 {"components",
                  {{{"type", "CheckQualitySettingsOnGamePlay"},
                    {"soundSource", "Sound"},
                    {"musicSource", "Music"}}}},
                 {"children",
                  {{{"name", "Sound"}, {"active", startShown}},
                   {{"name", "Music"}, {"active", startShown}}}}}}}});
        engine_->Frame(1.0f / 60.0f);
    }
};

TEST_F(CheckQualitySettingsOnGamePlayTest, SoundAndMusicFollowTheSavedChoicesFromTheStart) {
    struct Case {
        int sound;
        int music;
        bool soundShown;
        bool musicShown;
    };
    // Zero shows the object and the other values tried, including 2 and 5, hide it. The mixed
    // pairs prove that neither key affects the other object.
    for (const Case c : {Case{0, 0, true, true}, Case{1, 1, false, false}, Case{0, 1, true, false},
                         Case{1, 0, false, true}, Case{2, 5, false, false}}) {
        for (const bool startShown : {true, false}) {
            // Both choices are stored before the arena opens, because OpenArena already runs the
            // frame whose result is checked.
            Store().SetInt("Sound", c.sound);
            Store().SetInt("Music", c.music);
            OpenArena(startShown);
            EXPECT_EQ(At("/Arena/Sound").ActiveSelf(), c.soundShown)
                << "Sound " << c.sound << (startShown ? ", saved shown" : ", saved hidden");
            EXPECT_EQ(At("/Arena/Music").ActiveSelf(), c.musicShown)
                << "Music " << c.music << (startShown ? ", saved shown" : ", saved hidden");
        }
    }
}

}  // namespace
}  // namespace wf::test
