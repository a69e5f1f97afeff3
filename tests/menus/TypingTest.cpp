/*
 * Typer waits out a delay, empties the text widget, then adds a character per step with a click
 * for every text shown, the empty one included. The fixture holds a widget, a sound source and a
 * Typing on one object, and Watch steps short frames to record each change of text with its time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "menus/Typing.h"
#include "platform/audio/SoundSource.h"
#include "platform/time/GameClock.h"
#include "tests/support/GameFixture.h"

namespace wf::test {
namespace {

class TypingTest : public GameFixture {
  protected:
    // Four frames fit into one typing step of 0.01 seconds, so no two characters should land in
    // the same frame.
    static constexpr float kStep = 0.0025f;

    void SetUp() override {
        GameFixture::SetUp();
        Open({{"objects",
               {{{"name", "Earnings"},
                 {"components",
                  {{{"type", "TextWidget"}, {"text", "placeholder"}},
                   {{"type", "SoundSource"}, {"clip", "click"}},
                   {{"type", "Typing"}}}}}}}});
    }
    Typing& Typer() { return *At("/Earnings").Get<Typing>(); }
    std::string Text() { return At("/Earnings").Get<TextWidget>()->text; }
    int Clicks() { return At("/Earnings").Get<SoundSource>()->PlayCount(); }

    /// Runs short frames for `seconds` and returns each text the widget showed that differs
    /// from the one before (the first from the scene's placeholder), with the game time at the
    /// end of the frame it first showed in.
    std::vector<std::pair<double, std::string>> Watch(float seconds) {
        std::vector<std::pair<double, std::string>> seen;
        std::string last = "placeholder";
        // Rounded, as a float quotient can fall just below the whole number: 1.5 / 0.0025 has to
        // give 600 frames.
        const auto frames = std::lround(seconds / kStep);
        for (long i = 0; i < frames; ++i) {
            engine_->Frame(kStep);
            if (Text() == last) continue;
            last = Text();
            seen.emplace_back(engine_->Clock().Time(), last);
        }
        return seen;
    }
};

TEST_F(TypingTest, TyperStartsEmptyAfterItsDelayThenAddsOneCharacterPerStep) {
    Typer().Typer(":  $0", 1.0f);
    const auto seen = Watch(1.5f);
    const std::vector<std::string> expected = {"", ":", ": ", ":  ", ":  $", ":  $0"};
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].second, expected[i]) << "step " << i;
        // A wait ends on the first frame at or after its time.
        const double earliest = i == 0 ? 1.0 : seen[i - 1].first + 0.01;
        EXPECT_GE(seen[i].first, earliest - 1e-6) << "step " << i;
        EXPECT_LE(seen[i].first, earliest + kStep + 1e-4) << "step " << i;
    }
    // Five characters make six texts with the empty one, hence six clicks.
    EXPECT_EQ(Clicks(), 6);
}

TEST_F(TypingTest, NothingIsTypedBeforeTheDelay) {
    Typer().Typer("late", 1.0f);
    Watch(0.99f);
    EXPECT_EQ(Text(), "placeholder");
    EXPECT_EQ(Clicks(), 0);
}

TEST_F(TypingTest, AnEmptyMessageIsOneStepOfEmptyTextAndOneClick) {
    Typer().Typer("", 0.5f);
    Watch(0.6f);
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(Clicks(), 1);
    // A further second shows that no late step clicks again.
    Watch(1.0f);
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(TypingTest, CharactersOutsideAsciiAreTypedWhole) {
    Typer().Typer("Zür$", 0.0f);
    const auto seen = Watch(0.2f);
    std::vector<std::string> texts(seen.size());
    std::transform(seen.begin(), seen.end(), texts.begin(), [](const auto& s) { return s.second; });
    // The two bytes of ü must arrive together; a split would add a text ending in half a
    // character. The r after \xbc is no hex digit, so the escape ends there.
    EXPECT_EQ(texts, (std::vector<std::string>{"", "Z", "Z\xc3\xbc", "Z\xc3\xbcr", "Z\xc3\xbcr$"}));
    EXPECT_EQ(Clicks(), 5);
}

TEST_F(TypingTest, ASecondCallWithAShorterMessageEndsTheFirstTypingWhereTheTextEnds) {
    Typer().Typer("Hello World", 0.0f);
    Watch(0.03f);
    // The first typing is only about three steps in, so both run side by side for a moment. The
    // first must stop once it is past the end of the shorter text.
    Typer().Typer("Hi", 0.0f);
    Watch(0.5f);
    EXPECT_EQ(Text(), "Hi");
    const int clicks = Clicks();
    Watch(0.5f);
    EXPECT_EQ(Clicks(), clicks) << "both typings have ended";
}

TEST_F(TypingTest, HidingTheObjectEndsTheTyping) {
    Typer().Typer("Hello World", 0.0f);
    Watch(0.05f);
    At("/Earnings").SetActive(false);
    // Noted while hidden, then compared after half a second of being active again: showing the
    // object must not restart the typing.
    const std::string at = Text();
    At("/Earnings").SetActive(true);
    Watch(0.5f);
    EXPECT_EQ(Text(), at);
    // Makes sure the typing was really cut short, as a finished text would stay the same anyway.
    EXPECT_LT(at.size(), std::string("Hello World").size());
}

}  // namespace
}  // namespace wf::test
