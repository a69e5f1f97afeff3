/*
 * Checks the per-theme arena appearances handed out by ArenaLook::Find, which takes a mode string
 * and returns a pointer that is null-checked here. One test compares each theme's ground, weather
 * and fog with expected values and bounds its fog distances and ambient light; the other compares
 * the themes in pairs for distinct colours. Both rely on the exact strings "SandStorm", "Frozen"
 * and "MUD".
 */
#include <gtest/gtest.h>

#include <array>

#include "menus/ArenaLook.h"
#include "platform/render/RenderTypes.h"
#include "platform/visual/EffectEmitter.h"

namespace wf {
namespace {

TEST(ArenaLook, EachThemeHasItsGroundFogAndWeather) {
    struct Case {
        const char* mode;
        int groundPattern;
        int weather;
        SceneFogMode fogMode;
    };
    const Case cases[] = {
        {"SandStorm", kPatternSand, EffectEmitter::kDust, SceneFogMode::Exponential},
        {"Frozen", kPatternSnow, EffectEmitter::kSnow, SceneFogMode::Linear},
        {"MUD", kPatternMud, EffectEmitter::kSpray, SceneFogMode::ExponentialSquared},
    };
    for (const Case& c : cases) {
        const ArenaLook* look = ArenaLook::Find(c.mode);
        // Asserted, not merely expected, because the lines below dereference the pointer. A failed
        // lookup ends the test, so the remaining themes go unchecked.
        ASSERT_NE(look, nullptr) << c.mode;
        EXPECT_EQ(look->groundPattern, c.groundPattern) << c.mode;
        EXPECT_EQ(look->weather, c.weather) << c.mode;
        EXPECT_EQ(look->fogMode, c.fogMode) << c.mode;
        EXPECT_GT(look->fogEndDistance, look->fogStartDistance) << c.mode;
        // Fog that is total before the far wall (some 85 m off from the middle) hides the arena.
        EXPECT_GT(look->fogEndDistance, 120.0f) << c.mode;
        EXPECT_GT(look->ambient, 0.0f) << c.mode;
        EXPECT_LE(look->ambient, 1.0f) << c.mode;
    }
}

TEST(ArenaLook, NoTwoThemesShareAGroundFogLightOrSky) {
    const std::array<const ArenaLook*, 3> looks{ArenaLook::Find("SandStorm"),
                                                ArenaLook::Find("Frozen"), ArenaLook::Find("MUD")};
    for (std::size_t a = 0; a < looks.size(); ++a) {
        // Starting at a + 1 visits each unordered pair once: (0,1), (0,2) and (1,2) for three
        // looks.
        for (std::size_t b = a + 1; b < looks.size(); ++b) {
            ASSERT_TRUE(looks[a] && looks[b]);
            const char* pair = looks[b]->mode;
            EXPECT_NE(looks[a]->groundColor, looks[b]->groundColor) << looks[a]->mode << pair;
            EXPECT_NE(looks[a]->fogColor, looks[b]->fogColor) << looks[a]->mode << pair;
            EXPECT_NE(looks[a]->lightColor, looks[b]->lightColor) << looks[a]->mode << pair;
            EXPECT_NE(looks[a]->skyColor, looks[b]->skyColor) << looks[a]->mode << pair;
        }
    }
}

}  // namespace
}  // namespace wf
