/*
 * Typing, texture scrolling and both kinds of turning must follow game time. The test runs all
 * four in one scene, notes how far each has got, and compares that after a stretch at time scale 0
 * and again once time runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "menus/Typing.h"
#include "platform/visual/SharedMaterial.h"
#include "tests/support/GameFixture.h"

namespace wf::test {
namespace {

class PausedEffectsTest : public GameFixture {
  protected:
    /// Where every effect has got to.
    struct Progress {
        std::string typed;
        Vec2 offset;
        Quat spun;
        Quat turned;
    };
    Progress Now() {
        // The values fill Progress by position, so their order must match its fields.
        return {At("/Line").Get<TextWidget>()->text,
                At("/Road").Get<SharedMaterial>()->mainTextureOffset,
                At("/Wheel").placement.localRotation, At("/Car").placement.localRotation};
    }
};

TEST_F(PausedEffectsTest, APausedGameStopsTypingScrollingAndTurning) {
    // Lane scrolls the material that Road holds, so the offset is read from Road. The types rotate
    // and Rotate differ only in their first letter.
    Open(
        {{"objects",
          {{{"name", "Line"},
            {"components", {{{"type", "TextWidget"}}, {{"type", "Typing"}, {"typingDelay", 0.1}}}}},
           {{"name", "Road"}, {"components", {{{"type", "SharedMaterial"}}}}},
           {{"name", "Lane"},
            {"components",
             {{{"type", "MeshHolder"}, {"material", "/Road"}}, {{"type", "UVScroll"}}}}},
           {{"name", "Wheel"}, {"components", {{{"type", "rotate"}, {"axis", {0, 0, 45}}}}}},
           {{"name", "Car"}, {"components", {{{"type", "Rotate"}}}}}}}});
    // At 0.1 seconds a character, these 19 characters take nearly 2 seconds, so typing is still
    // under way after both half-second runs.
    At("/Line").Get<Typing>()->Typer("A long line of text", 0.0f);
    Run(0.5f);
    const Progress paused = Now();
    engine_->Clock().SetTimeScale(0.0f);
    Run(2.0f);
    const Progress still = Now();
    EXPECT_EQ(still.typed, paused.typed);
    EXPECT_EQ(still.offset, paused.offset);
    EXPECT_EQ(still.spun, paused.spun);
    EXPECT_EQ(still.turned, paused.turned);
    engine_->Clock().SetTimeScale(1.0f);
    Run(0.5f);
    const Progress resumed = Now();
    EXPECT_NE(resumed.typed, paused.typed);
    EXPECT_NE(resumed.offset, paused.offset);
    EXPECT_NE(resumed.spun, paused.spun);
    EXPECT_NE(resumed.turned, paused.turned);
}

}  // namespace
}  // namespace wf::test
