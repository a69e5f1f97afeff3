/*
 * Checks where the touch controls are placed and how large they are, from plain numbers and
 * without an engine or scene. The main test crosses the screens with the four kinds of steering,
 * with and without a fire button, and looks at the boxes that Shown keeps. The other two pin down
 * how sizes follow the dots per inch and which controls a scheme leaves out.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/TouchLayout.h"

namespace wf {
namespace {

using Steering = TouchLayout::Steering;

std::vector<std::pair<const char*, UiBox>> Shown(const TouchLayout::Boxes& b) {
    std::vector<std::pair<const char*, UiBox>> all = {{"steerLeft", b.steerLeft},
                                                      {"steerRight", b.steerRight},
                                                      {"wheel", b.wheel},
                                                      {"stick", b.stick},
                                                      {"gas", b.gas},
                                                      {"brake", b.brake}};
    // A control the scheme does not use has a box of zero size. Left in, it would fail the
    // finger-size check.
    std::erase_if(all, [](const auto& named) { return named.second.size.x <= 0.0f; });
    return all;
}

// Strict on both axes, so a box ending at x = 10 does not overlap one that starts there.
bool Overlap(const UiBox& a, const UiBox& b) {
    return a.min.x < b.min.x + b.size.x && b.min.x < a.min.x + a.size.x &&
           a.min.y < b.min.y + b.size.y && b.min.y < a.min.y + a.size.y;
}

/// The career's fire button, as its scene places it: 170 reference pixels square, its centre 120
/// from the right and 140 from the bottom, scaled as the interface scales.
UiBox FireButton(Vec2 window) {
    const float scale = UiLayout(window).Scale();
    const Vec2 size{170.0f * scale};
    const Vec2 centre = window - Vec2{120.0f, 140.0f} * scale;
    // UiBox starts at its min corner, so half the size is taken off the centre. In reference
    // pixels the right edge is 120 - 85 = 35 from the window's right and the lower edge 140 - 85 =
    // 55 from its bottom.
    return {centre - size * 0.5f, size};
}

struct Screen {
    const char* name;
    Vec2 window;
    float dpi;
};

// A dpi of 0 means it is not known; PixelsPerMm then counts with 160.
const Screen kScreens[] = {
    {"1280x720", {1280, 720}, 0},
    {"1920x1080", {1920, 1080}, 0},
    {"1024x768", {1024, 768}, 0},
    {"portrait720x1280", {720, 1280}, 0},
    {"laptop1920x1080at141dpi", {1920, 1080}, 141},
    {"phonePortraitAt326dpi", {720, 1280}, 326},
    {"phoneLandscapeAt326dpi", {1280, 720}, 326},
};

TEST(TouchLayout, EverySchemeFitsTheWindowUnoverlappedAndFingerSized) {
    for (const Screen& screen : kScreens) {
        // At a dpi of 0 this is 160 / 25.4, about 6.3, so the smallest side allowed is about 57
        // pixels; at 326 dpi it is about 115.5.
        const float perMm = TouchLayout::PixelsPerMm(screen.dpi);
        for (Steering steering :
             {Steering::kButtons, Steering::kWheel, Steering::kStick, Steering::kTilt}) {
            for (bool career : {false, true}) {
                const std::optional<UiBox> fire =
                    career ? std::optional<UiBox>(FireButton(screen.window)) : std::nullopt;
                auto shown = Shown(TouchLayout::For(screen.window, screen.dpi, steering, fire));
                const std::string where = std::string(screen.name) + " steering " +
                                          std::to_string(static_cast<int>(steering)) +
                                          (career ? " with the fire button" : "");
                // Without this an empty list would pass, since the loops below would check
                // nothing.
                ASSERT_FALSE(shown.empty()) << where;
                for (const auto& [name, box] : shown) {
                    EXPECT_GE(box.min.x, 0.0f) << where << ": " << name;
                    EXPECT_GE(box.min.y, 0.0f) << where << ": " << name;
                    EXPECT_LE(box.min.x + box.size.x, screen.window.x) << where << ": " << name;
                    EXPECT_LE(box.min.y + box.size.y, screen.window.y) << where << ": " << name;
                    EXPECT_GE(std::min(box.size.x, box.size.y), 9.0f * perMm - 1e-3f)
                        << where << ": " << name;
                }
                // Added after the size checks, which are for the touch controls; from here on it
                // counts as one more box to keep clear of.
                if (fire) shown.emplace_back("fire button", *fire);
                for (std::size_t i = 0; i < shown.size(); ++i) {
                    // Starting at i + 1 compares each pair once and no box with itself.
                    for (std::size_t j = i + 1; j < shown.size(); ++j) {
                        EXPECT_FALSE(Overlap(shown[i].second, shown[j].second))
                            << where << ": " << shown[i].first << " and " << shown[j].first;
                    }
                }
            }
        }
    }
}

TEST(TouchLayout, SizesAreMillimetresWhateverTheWindow) {
    // The same 160 dpi display: a bigger window shows the wheel no bigger.
    const float small = TouchLayout::For({1024, 768}, 160, Steering::kWheel).wheel.size.x;
    const float big = TouchLayout::For({1920, 1080}, 160, Steering::kWheel).wheel.size.x;
    // Holds because neither window is small enough to shrink the wheel at 160 dpi.
    EXPECT_FLOAT_EQ(small, big);
    // Twice the dots per inch, twice the pixels.
    const float sharp = TouchLayout::For({1920, 1080}, 320, Steering::kWheel).wheel.size.x;
    EXPECT_FLOAT_EQ(sharp, 2.0f * big);
    // An unknown or negative dpi falls back to 160, so sizes stay above zero.
    EXPECT_FLOAT_EQ(TouchLayout::PixelsPerMm(0), 160.0f / 25.4f) << "unknown dpi";
    EXPECT_FLOAT_EQ(TouchLayout::PixelsPerMm(-5), 160.0f / 25.4f);
}

TEST(TouchLayout, TheStickAloneDrivesAndTiltShowsOnlyThePedals) {
    const TouchLayout::Boxes stick = TouchLayout::For({1280, 720}, 0, Steering::kStick);
    EXPECT_EQ(stick.gas.size.x, 0.0f);
    EXPECT_EQ(stick.brake.size.x, 0.0f);
    const TouchLayout::Boxes tilt = TouchLayout::For({1280, 720}, 0, Steering::kTilt);
    // The two are the pedals: with tilt the device itself steers, so there is nothing to show for
    // it.
    EXPECT_EQ(Shown(tilt).size(), 2u);
    EXPECT_GT(tilt.gas.min.x, 640.0f) << "pedals on the right";
}

}  // namespace
}  // namespace wf
